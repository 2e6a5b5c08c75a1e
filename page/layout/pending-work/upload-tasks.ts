// What the sidebar and the uploads page read of the upload queue's tasks, and
// the words and order they show them in.
import { isMultipartCompletable, type UploadQueueValue, type UploadStatus, type UploadTask } from "../../outbox";

/** The fields of a queued upload these views read. */
export type ShownUploadTask = Pick<UploadTask, "id" | "fileName" | "size" | "progress" | "status" | "resumable" | "multipart" | "error" | "restarted">;

/** The queue's controls these views use. */
export type UploadControls = Pick<UploadQueueValue, "cancel" | "pause" | "resume" | "retry" | "dismiss">;

export const STATUS_LABELS: Record<UploadStatus, string> = {
  queued: "Na fila",
  uploading: "Enviando",
  finalizing: "Finalizando",
  pausing: "Pausando",
  paused: "Pausado",
  interrupted: "Interrompido",
  error: "Falhou",
  canceled: "Cancelado",
  done: "Concluído",
};

const PANEL_RANK: Record<UploadStatus, number> = {
  uploading: 0,
  finalizing: 0,
  pausing: 0,
  paused: 1,
  error: 2,
  interrupted: 2,
  queued: 3,
  done: 4,
  canceled: 4,
};

export const isFinished = (task: Pick<ShownUploadTask, "status">) => task.status === "done" || task.status === "canceled";
export const isFailed = (task: Pick<ShownUploadTask, "status">) => task.status === "error" || task.status === "interrupted";
export const isCompletable = isMultipartCompletable;

/** The tasks in the panel's order; equal ranks keep the queue's order. */
export function panelOrder<T extends ShownUploadTask>(tasks: readonly T[]): T[] {
  return tasks
    .map((task, index) => ({ task, index }))
    .sort((a, b) => PANEL_RANK[a.task.status] - PANEL_RANK[b.task.status] || a.index - b.index)
    .map(({ task }) => task);
}

export const percentOf = (task: Pick<ShownUploadTask, "progress">) => Math.round(Math.min(100, Math.max(0, task.progress)));

/** Whether pause or resume is offered: on a paused or pausing task, or on a running one whose session can be completed. */
export const offersPauseResume = (task: ShownUploadTask) =>
  task.status === "paused" || task.status === "pausing" || (isCompletable(task) && (task.status === "uploading" || task.status === "queued"));

export const offersRetry = (task: ShownUploadTask) => isFailed(task) && task.resumable;
