// What files a comment may carry: no blocked extension, nothing above the
// upload cap, at most ten a comment.
import { uploadRefusalText, validateUpload, type UploadRefusal } from "../../outbox";

export const MAX_COMMENT_FILES = 10;
export const COMMENT_FILE_LIMIT_TEXT = "O limite máximo é de 10 arquivos por mensagem.";

export const validateCommentFile = (file: { name: string; size: number }): UploadRefusal | null => validateUpload(file, null);

export const commentFileRefusalText = (file: { name: string }, refusal: UploadRefusal): string => uploadRefusalText(file.name, refusal);

export interface AddedFiles<F> {
  files: F[];
  /** The texts to toast: each refusal, then the limit when files were left out. */
  refusals: string[];
  overLimit: boolean;
}

/** The files held after adding `incoming` to `current`: refused ones dropped, the rest kept up to the limit. */
export function addCommentFiles<F extends { name: string; size: number }>(current: readonly F[], incoming: readonly F[]): AddedFiles<F> {
  const refusals: string[] = [];
  const accepted: F[] = [];
  for (const file of incoming) {
    const refusal = validateCommentFile(file);
    if (refusal) refusals.push(commentFileRefusalText(file, refusal));
    else accepted.push(file);
  }
  const room = Math.max(0, MAX_COMMENT_FILES - current.length);
  return { files: [...current, ...accepted.slice(0, room)], refusals, overLimit: accepted.length > room };
}
