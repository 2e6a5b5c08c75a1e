import { useTranslation } from "react-i18next";
import { toast } from "../../core/ui";
import { addCommentFiles, COMMENT_FILE_LIMIT_TEXT } from "../comments";

/** Adds files to a held list: refusals and the limit are toasted, refused files dropped. */
export function useFileAdding(current: readonly File[], setFiles: (files: File[]) => void, alreadyHeld = 0) {
  const { t } = useTranslation();
  return (incoming: readonly File[]) => {
    // files a comment keeps (in the edit form) count against the limit too
    const placeholders = Array.from({ length: alreadyHeld }, () => ({ name: "", size: 0 }) as File);
    const added = addCommentFiles([...placeholders, ...current], incoming);
    for (const text of added.refusals) toast.error(text);
    if (added.overLimit) toast.error(t("limit_file_message", COMMENT_FILE_LIMIT_TEXT));
    setFiles(added.files.slice(alreadyHeld));
  };
}
