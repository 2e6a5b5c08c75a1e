import type { MultipartSession } from "../multipart-session";

export type UploadStatus = "queued" | "uploading" | "finalizing" | "pausing" | "paused" | "interrupted" | "error" | "done" | "canceled";

export const activeUploadStatuses: ReadonlySet<UploadStatus> = new Set(["queued", "uploading", "finalizing", "pausing", "paused", "interrupted", "error"]);

export type UploadTarget = { kind: "card-annex"; cardUuid: string };

/** One background upload of the queue. */
export interface UploadTask {
  id: string;
  fileName: string;
  size: number;
  mimeType: string;
  /** 0 to 100. */
  progress: number;
  status: UploadStatus;
  createdAt: number;
  target: UploadTarget;
  /** The bytes are kept, so the task can run again after a reload. */
  resumable: boolean;
  multipart?: MultipartSession;
  error?: string;
  /** A session was dropped and the upload began again from the start. */
  restarted?: boolean;
}

/** The fields written to the queue's database: what enqueue gave, and status and session as they change. */
export type StoredTask = Omit<UploadTask, "progress" | "error" | "restarted">;

export const toStoredTask = ({ progress: _progress, error: _error, restarted: _restarted, ...stored }: UploadTask): StoredTask => stored;

export const isMultipartCompletable = (task: Pick<UploadTask, "multipart">): boolean => task.multipart?.completable === true;

/** The share of the file its session already holds, in whole percent. */
export function sessionProgress(task: Pick<UploadTask, "multipart" | "size">): number {
  const session = task.multipart;
  if (!session || !task.size) return 0;
  return Math.min(100, Math.round(((session.parts.length * session.partSizeBytes) / task.size) * 100));
}
