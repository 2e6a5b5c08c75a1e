import { getLocalItem, setLocalItem } from "../api";

export const LEGACY_CLEANED_KEY = "vorn:legacy-idb-cleaned";
export const LEGACY_DATABASES = ["keyval-store"];

function deleteDatabase(factory: IDBFactory, name: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const request = factory.deleteDatabase(name);
    request.onsuccess = () => resolve();
    request.onerror = () => reject(request.error ?? new Error("delete failed"));
    request.onblocked = () => reject(new Error("blocked"));
  });
}

/** Deletes the database of an earlier release once; a failure leaves the flag unset for the next start. */
export async function cleanLegacyDatabases(factory: IDBFactory | undefined = globalThis.indexedDB): Promise<void> {
  if (getLocalItem(LEGACY_CLEANED_KEY) === "1" || !factory) return;
  const results = await Promise.allSettled(LEGACY_DATABASES.map((name) => deleteDatabase(factory, name)));
  if (results.every((result) => result.status === "fulfilled")) setLocalItem(LEGACY_CLEANED_KEY, "1");
}
