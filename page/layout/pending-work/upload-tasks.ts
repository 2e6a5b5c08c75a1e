// What the sidebar and the uploads page read of the upload queue's tasks, and
// the words and order they show them in.

export type UploadStatus = "queued" | "uploading" | "finalizing" | "pausing" | "paused" | "interrupted" | "error" | "done" | "canceled";

/** The fields of a queued upload these views read. */
export interface ShownUploadTask {
  id: string;
  fileName: string;
  size: number;
  progress: number;
  status: UploadStatus;
  resumable: boolean;
  multipart?: { completable?: boolean } | null;
  error?: string;
  restarted?: boolean;
}

/** The queue's controls these views use. */
export interface UploadControls {
  cancel: (id: string) => void;
  pause: (id: string) => void;
  resume: (id: string) => void;
  retry: (id: string) => void;
  dismiss: (id: string) => void;
}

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
export const isCompletable = (task: Pick<ShownUploadTask, "multipart">) => task.multipart?.completable === true;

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
