// The page's upload queue for the whole signed-in page, and the hook the views
// read it through. The provider also answers the outbox for upload actions.
import { createContext, useContext, useEffect, useMemo, useSyncExternalStore, type ReactNode } from "react";
import { getStoredToken } from "../../../core/api";
import { setUploadQueuePort } from "../../startupResources";
import { abortMultipartUpload } from "../upload-file";
import { webTaskLocks } from "./task-locks";
import { UploadTaskStore } from "./task-store";
import { uploadTargetHandler } from "./upload-targets";
import { UploadQueue } from "./upload-queue";
import { activeUploadStatuses, type UploadTarget, type UploadTask } from "./upload-task";

export const OUTSIDE_PROVIDER = "useUploadQueue precisa estar dentro de UploadQueueProvider";

export interface UploadQueueValue {
  tasks: readonly UploadTask[];
  activeTasks: readonly UploadTask[];
  enqueue(file: File, target: UploadTarget): string;
  cancel(id: string): void;
  pause(id: string): void;
  resume(id: string): void;
  retry(id: string): void;
  dismiss(id: string): void;
  clearFinished(): void;
}

const UploadQueueContext = createContext<UploadQueueValue | null>(null);

let pageQueue: UploadQueue | null = null;

/** The page's one queue, made on first use. */
export function pageUploadQueue(): UploadQueue {
  pageQueue ??= new UploadQueue({
    store: new UploadTaskStore(),
    locks: webTaskLocks(),
    handlerFor: uploadTargetHandler,
    abortSession: abortMultipartUpload,
    persist: async () => {
      const storage = typeof navigator !== "undefined" ? navigator.storage : undefined;
      if (storage?.persist && !(await storage.persisted?.())) await storage.persist();
    },
  });
  return pageQueue;
}

export function UploadQueueView({ queue, children }: { queue: UploadQueue; children: ReactNode }) {
  const tasks = useSyncExternalStore(queue.subscribe, queue.snapshot, queue.snapshot);
  useEffect(() => {
    setUploadQueuePort({ runTask: (id) => queue.runTask(id) });
    return () => setUploadQueuePort(null);
  }, [queue]);
  const value = useMemo<UploadQueueValue>(
    () => ({
      tasks,
      activeTasks: tasks.filter((t) => t.status !== "done" && t.status !== "canceled"),
      enqueue: (file, target) => queue.enqueue(file, target),
      cancel: (id) => queue.cancel(id),
      pause: (id) => queue.pause(id),
      resume: (id) => queue.resume(id),
      retry: (id) => queue.retry(id),
      dismiss: (id) => queue.dismiss(id),
      clearFinished: () => queue.clearFinished(),
    }),
    [queue, tasks],
  );
  return <UploadQueueContext.Provider value={value}>{children}</UploadQueueContext.Provider>;
}

/** Holds the page's queue; stored tasks come back once someone is signed in. */
export function UploadQueueProvider({ children }: { children: ReactNode }) {
  const queue = pageUploadQueue();
  const signedIn = getStoredToken() !== null;
  useEffect(() => {
    if (signedIn) void queue.start();
  }, [queue, signedIn]);
  return <UploadQueueView queue={queue}>{children}</UploadQueueView>;
}

export function useUploadQueue(): UploadQueueValue {
  const value = useContext(UploadQueueContext);
  if (!value) throw new Error(OUTSIDE_PROVIDER);
  return value;
}

export const isActiveUpload = (task: Pick<UploadTask, "status">): boolean => activeUploadStatuses.has(task.status);
