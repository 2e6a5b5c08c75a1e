import "fake-indexeddb/auto";
import { expect, it } from "vitest";
import { clear, get, set } from "idb-keyval";
import { closeLocalSession, openLocalSession } from "./session";
import { listUploadTasks, putUploadTask, uploadTaskStore } from "./uploadStore";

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

it("stamps upload tasks with the signed-in user and lists only that user's", async () => {
  await clear(uploadTaskStore());
  openLocalSession(7);
  await putUploadTask({ id: "mine", status: "queued" });
  openLocalSession(9);
  await putUploadTask({ id: "theirs", status: "queued" });
  expect(await get("theirs", uploadTaskStore())).toEqual({ id: "theirs", status: "queued", userId: "9" });
  expect((await listUploadTasks()).map((t) => t.id)).toEqual(["theirs"]);
  openLocalSession(7);
  expect((await listUploadTasks()).map((t) => t.id)).toEqual(["mine"]);
  closeLocalSession();
  await putUploadTask({ id: "late", status: "queued" });
  expect(await listUploadTasks()).toEqual([]);
  expect(await get("late", uploadTaskStore())).toBeUndefined();
});
