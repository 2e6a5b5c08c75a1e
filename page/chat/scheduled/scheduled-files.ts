import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";
import { attachFiles } from "../composer/attachment-rule";

/** New files for a scheduled message under the message rule, counting the files it keeps; refusals are told by toasts. */
export function addScheduledFiles(current: readonly File[], incoming: readonly File[], kept = 0): File[] {
  const outcome = attachFiles(current, incoming, kept);
  for (const name of outcome.tooLarge) toast.error(`${name} ${i18n.t("chat_page.scheduled.toast.file_too_large", "excede o limite de 50MB.")}`);
  if (outcome.overLimit) toast.error(i18n.t("chat_page.scheduled.toast.file_limit", "O limite máximo é de 10 arquivos por mensagem."));
  return outcome.files;
}
