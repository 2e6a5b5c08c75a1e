import { useOptionalEnterpriseContext } from "../../companies";
import { useSpreadsheetJobToasts } from "./job-toasts";

/** Announces the current company's finished and failed jobs; draws nothing. */
export function SpreadsheetJobListener() {
  const enterprise = useOptionalEnterpriseContext()?.enterprise;
  useSpreadsheetJobToasts(enterprise?.id);
  return null;
}
