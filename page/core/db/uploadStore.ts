// The upload queue's own database: one object store, keys outside the values,
// opened without a schema version (idb-keyval creates the store on first open).
import { createStore, set, values, type UseStore } from "idb-keyval";
import { localSessionUser } from "./session";

export const UPLOAD_DB_NAME = "vorn-uploads";
export const UPLOAD_STORE_NAME = "tasks";

let store: UseStore | undefined;

/** The idb-keyval store of upload tasks, created lazily so that loading the module opens nothing. */
export function uploadTaskStore(): UseStore {
  store ??= createStore(UPLOAD_DB_NAME, UPLOAD_STORE_NAME);
  return store;
}

/** An upload task as the queue keeps it; `userId` says whose session may run it. */
export interface StoredUploadTask {
  id: string;
  userId?: string;
  [field: string]: unknown;
}

/** Keeps a task, stamped with the signed-in user; nothing is kept once signed out. */
export async function putUploadTask(task: StoredUploadTask): Promise<void> {
  const user = localSessionUser();
  if (user === null) return;
  await set(task.id, typeof user === "string" ? { ...task, userId: user } : task, uploadTaskStore());
}

/** The tasks the signed-in user's queue may run: theirs, and none once signed out. */
export async function listUploadTasks(): Promise<StoredUploadTask[]> {
  const user = localSessionUser();
  if (user === null) return [];
  const tasks = await values<StoredUploadTask>(uploadTaskStore());
  return tasks.filter((task) => user === undefined || task.userId === user);
}
