// Where the queue's uploads go. The feature that owns a kind of target registers
// how to send a file there and what to refresh once it is stored.
import type { MultipartSession } from "../multipart-session";
import type { UploadProgress } from "../upload-file";
import type { UploadTarget } from "./upload-task";

export interface TargetUploadOptions {
  signal: AbortSignal;
  pauseSignal: AbortSignal;
  session: MultipartSession | null;
  onSession: (session: MultipartSession | null) => void;
  onUploadProgress: (progress: UploadProgress) => void;
}

export interface UploadTargetHandler {
  upload(target: UploadTarget, file: File, options: TargetUploadOptions): Promise<unknown>;
  /** Waited for before the task counts as done (the target's lists show the file). */
  afterUpload(target: UploadTarget): Promise<void>;
}

const handlers = new Map<UploadTarget["kind"], UploadTargetHandler>();

export function registerUploadTarget(kind: UploadTarget["kind"], handler: UploadTargetHandler): void {
  handlers.set(kind, handler);
}

export const uploadTargetHandler = (kind: UploadTarget["kind"]): UploadTargetHandler | undefined => handlers.get(kind);
