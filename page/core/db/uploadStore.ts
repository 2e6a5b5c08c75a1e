// The upload queue's own database: one object store, keys outside the values,
// opened without a schema version (idb-keyval creates the store on first open).
import { createStore, type UseStore } from "idb-keyval";

export const UPLOAD_DB_NAME = "vorn-uploads";
export const UPLOAD_STORE_NAME = "tasks";

let store: UseStore | undefined;

/** The idb-keyval store of upload tasks, created lazily so that loading the module opens nothing. */
export function uploadTaskStore(): UseStore {
  store ??= createStore(UPLOAD_DB_NAME, UPLOAD_STORE_NAME);
  return store;
}
