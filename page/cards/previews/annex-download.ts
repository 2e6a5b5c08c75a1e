import { downloadFile, downloadWithToast } from "../../desktop-bridge";
import type { PreviewableFile } from "./previewable";

function downloadAnnex(annex: PreviewableFile) {
  const url = annex.urls?.original || annex.urls?.["1500"];
  if (!url) return Promise.reject(new Error("Annex has no downloadable URL"));
  return downloadFile(url, annex.name || annex.uuid || "");
}

/** Saves the file with the download toasts; a failure is reported by the toast alone. */
export function downloadAnnexWithToast(annex: PreviewableFile): Promise<void> {
  return downloadWithToast(downloadAnnex(annex), annex.name).then(
    () => undefined,
    () => undefined,
  );
}
