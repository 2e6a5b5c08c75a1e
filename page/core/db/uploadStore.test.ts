import "fake-indexeddb/auto";
import { expect, it } from "vitest";
import { get, set } from "idb-keyval";
import { uploadTaskStore } from "./uploadStore";

it("keeps upload tasks in vorn-uploads, one store keyed outside the values", async () => {
  await set("task-1", { id: "task-1", status: "queued" }, uploadTaskStore());
  expect(await get("task-1", uploadTaskStore())).toEqual({ id: "task-1", status: "queued" });
  const db = await new Promise<IDBDatabase>((resolve, reject) => {
    const request = indexedDB.open("vorn-uploads");
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  expect([...db.objectStoreNames]).toEqual(["tasks"]);
  const store = db.transaction("tasks").objectStore("tasks");
  expect([store.keyPath, store.indexNames.length]).toEqual([null, 0]);
  db.close();
});
