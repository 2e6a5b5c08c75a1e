import { downloadWithToast } from "../../desktop-bridge";
import { downloadAnnex, type Annex } from "../attachments";

/** Saves the file under its name with the download toasts; a failure is told by the toast alone. */
export function downloadAnnexWithToast(annex: Pick<Annex, "urls" | "extension" | "name" | "uuid">): Promise<void> {
  return downloadWithToast(downloadAnnex(annex), annex.name).then(
    () => undefined,
    () => undefined,
  );
}
