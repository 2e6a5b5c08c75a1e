// Card comments: the record, the list cache, the file checks and the write flows.
export { cardCommentsKey, fileUrl, isImageFile, isVideoFile, parseComments, type CardComment, type CommentFile } from "./comment-record";
export { mergeComment, withoutComment, serviceCount } from "./comment-list-cache";
export { addCommentFiles, commentFileRefusalText, validateCommentFile, COMMENT_FILE_LIMIT_TEXT, MAX_COMMENT_FILES } from "./comment-files";
export { commentErrorText, commentWarning, isForbidden } from "./comment-errors";
export type { CommentMention } from "./comment-api";
export { useCardComments, useCommentsCatchUp, useCreateComment, useDeleteComment, useEditComment, type CreateCommentVars, type EditCommentVars } from "./use-comments";
