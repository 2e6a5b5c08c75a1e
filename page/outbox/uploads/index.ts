import { lazyPart } from "../../core/boot/lazy-named";
// Uploads to object storage: the file checks, the engine and the background queue.
export {
  BLOCKED_EXTENSIONS,
  LARGE_FILE_BYTES,
  MEBIBYTE,
  UPLOAD_LIMIT_BYTES,
  clampUploadLimit,
  contentTypeOf,
  fileExtension,
  formatUploadSize,
  isLargeFile,
  uploadRefusalText,
  validateUpload,
  type UploadRefusal,
} from "./file-checks";
export { UploadError, isUploadError, UPLOAD_CANCELED, UPLOAD_FAILED, UPLOAD_PAUSED, type UploadStage } from "./upload-error";
export { MAX_PARTS, MIN_PART_BYTES, PARTS_IN_FLIGHT, URLS_PER_SIGN, type MultipartSession, type StoredPart } from "./multipart-session";
export { StoredFile } from "./upload-calls";
export {
  abortMultipartUpload,
  createUploader,
  uploadFile,
  type UploadFileOptions,
  type UploadFolder,
  type UploadProgress,
  type Uploader,
} from "./upload-file";
export { UploadQueueProvider, isActiveUpload, pageUploadQueue, useUploadQueue, type UploadQueueValue } from "./queue/UploadQueueProvider";
export const UploadQueueView = lazyPart(() => import("./queue/UploadQueueProvider"), "UploadQueueView");
export { FILE_UNAVAILABLE, MAYBE_FINISHED, UploadQueue, type UploadQueueDeps } from "./queue/upload-queue";
export { UPLOADS_DATABASE, UploadTaskStore, hasRoomForBlob } from "./queue/task-store";
export { webTaskLocks, type TaskLocks } from "./queue/task-locks";
export { registerUploadTarget, type TargetUploadOptions, type UploadTargetHandler } from "./queue/upload-targets";
export {
  activeUploadStatuses,
  isMultipartCompletable,
  sessionProgress,
  type UploadStatus,
  type UploadTarget,
  type UploadTask,
} from "./queue/upload-task";
