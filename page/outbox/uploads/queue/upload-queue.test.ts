// @vitest-environment node
// Node's own Blob survives the fake IndexedDB's structured clone, as the browser's does; jsdom's does not.
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it, vi } from "vitest";
import { MEBIBYTE } from "../file-checks";
import type { MultipartSession } from "../multipart-session";
import { UPLOAD_PAUSED, UploadError } from "../upload-error";
import { hasRoomForBlob, UploadTaskStore } from "./task-store";
import type { TaskLocks } from "./task-locks";
import type { TargetUploadOptions, UploadTargetHandler } from "./upload-targets";
import { FILE_UNAVAILABLE, MAYBE_FINISHED, UploadQueue } from "./upload-queue";
import type { UploadStatus } from "./upload-task";

const DAY = 24 * 3600 * 1000;
const TARGET = { kind: "card-annex", cardUuid: "card-1" } as const;
const stores: UploadTaskStore[] = [];
afterEach(() => stores.splice(0).forEach((s) => s.close()));

/** An upload the test drives by hand: each call waits until the test settles it. */
function manualTarget() {
  const calls: Array<{ file: File; options: TargetUploadOptions; resolve: () => void; reject: (e: unknown) => void }> = [];
  const afterUpload = vi.fn(async () => {});
  const handler: UploadTargetHandler = {
    upload: (_target, file, options) =>
      new Promise((resolve, reject) => {
        calls.push({ file, options, resolve: () => resolve({}), reject });
        // a paused upload in parts stops once its parts in flight are done
        options.pauseSignal.addEventListener("abort", () => setTimeout(() => reject(new UploadError(UPLOAD_PAUSED, { stage: "put", recoverable: true })), 0));
        options.signal.addEventListener("abort", () => reject(new UploadError(UPLOAD_PAUSED, { stage: "put", recoverable: true })));
      }),
    afterUpload,
  };
  return { handler, calls, afterUpload, last: () => calls.at(-1)! };
}

function freeLocks(taken: Set<string> = new Set()): TaskLocks {
  return { claim: async (id) => !taken.has(id), release: () => {} };
}

function makeQueue(name: string, handler: UploadTargetHandler, options: { now?: number; locks?: TaskLocks; estimate?: { quota?: number; usage?: number } } = {}) {
  const store = new UploadTaskStore({ name, estimate: async () => options.estimate });
  stores.push(store);
  const abortSession = vi.fn(async (_s: MultipartSession) => {});
  let n = 0;
  const queue = new UploadQueue({
    store,
    locks: options.locks ?? freeLocks(),
    handlerFor: () => handler,
    abortSession,
    now: () => options.now ?? Date.now(),
    makeId: () => `task-${name}-${++n}`,
  });
  const status = (id: string) => queue.task(id)?.status;
  return { queue, store, abortSession, status };
}

const file = (name: string, size = 1024) => new File([new Uint8Array(size)], name, { type: "video/mp4" });
const session = (parts: number): MultipartSession => ({
  uploadId: "up-1",
  path: "annexes/x/big.mp4",
  partSizeBytes: 5 * MEBIBYTE,
  fileSizeBytes: 50 * MEBIBYTE,
  parts: Array.from({ length: parts }, (_, i) => ({ partNumber: i + 1, etag: `"e${i + 1}"` })),
  serverSideParts: true,
  completable: true,
});

describe("the queue", () => {
  it("runs one task at a time and forgets a done task", async () => {
    const target = manualTarget();
    const { queue, store, status } = makeQueue(`q-${crypto.randomUUID()}`, target.handler);
    const a = queue.enqueue(file("a.mp4"), TARGET);
    const b = queue.enqueue(file("b.mp4"), TARGET);
    await vi.waitFor(() => expect(target.calls).toHaveLength(1));
    expect([status(a), status(b)]).toEqual(["uploading", "queued"]);
    const port = queue.runTask(a);

    target.last().options.onUploadProgress({ loaded: 512, total: 1024 });
    expect(queue.task(a)?.progress).toBe(50);
    target.last().resolve();
    await expect(port).resolves.toMatchObject({ id: a, status: "done" });
    expect(target.afterUpload).toHaveBeenCalledWith(TARGET);
    await vi.waitFor(() => expect(target.calls).toHaveLength(2));
    expect(status(b)).toBe("uploading");
    await vi.waitFor(async () => expect((await store.readAll()).map((e) => e.task.id)).toEqual([b]));
  });

  it("pauses between parts, keeps the session and resumes from it", async () => {
    const target = manualTarget();
    const { queue, store, status } = makeQueue(`q-${crypto.randomUUID()}`, target.handler);
    const id = queue.enqueue(file("big.mp4", 50 * 1024), TARGET);
    await vi.waitFor(() => expect(target.calls).toHaveLength(1));
    target.last().options.onSession(session(4));
    queue.pause(id);
    expect(status(id)).toBe("pausing");
    await expect(queue.runTask(id)).rejects.toMatchObject({ response: { status: 503 } });
    await vi.waitFor(() => expect(status(id)).toBe("paused"));
    await vi.waitFor(async () => expect((await store.readAll())[0]?.task).toMatchObject({ status: "paused", multipart: { parts: expect.any(Array) } }));

    queue.resume(id);
    await vi.waitFor(() => expect(target.calls).toHaveLength(2));
    expect(target.last().options.session?.parts).toHaveLength(4);
    // 4 parts of 5 MiB of a file the session says is 50 MiB: the queue counts what the session holds against the file
    expect(queue.task(id)?.progress).toBe(Math.min(100, Math.round(((4 * 5 * MEBIBYTE) / (50 * 1024)) * 100)));
  });

  it("cancels a waiting task without asking the service, and a running one by aborting its session", async () => {
    const target = manualTarget();
    const { queue, abortSession, status } = makeQueue(`q-${crypto.randomUUID()}`, target.handler);
    const running = queue.enqueue(file("a.mp4"), TARGET);
    const waiting = queue.enqueue(file("b.mp4"), TARGET);
    await vi.waitFor(() => expect(target.calls).toHaveLength(1));
    target.last().options.onSession(session(1));
    queue.cancel(waiting);
    expect(status(waiting)).toBe("canceled");
    expect(abortSession).not.toHaveBeenCalled();

    const port = queue.runTask(running);
    queue.cancel(running);
    await expect(port).resolves.toBeDefined();
    expect(status(running)).toBe("canceled");
    expect(abortSession).toHaveBeenCalledWith(expect.objectContaining({ uploadId: "up-1" }));
  });

  it("drops a session whose complete failed, so a retry starts over", async () => {
    const target = manualTarget();
    const { queue, abortSession, status } = makeQueue(`q-${crypto.randomUUID()}`, target.handler);
    const id = queue.enqueue(file("a.mp4"), TARGET);
    await vi.waitFor(() => expect(target.calls).toHaveLength(1));
    target.last().options.onSession(session(10));
    const port = queue.runTask(id);
    target.last().reject(new UploadError("HTTP 500", { stage: "complete", status: 500, recoverable: false }));
    await expect(port).rejects.toThrow("HTTP 500");
    expect(status(id)).toBe("error");
    expect(queue.task(id)?.multipart).toBeUndefined();
    expect(abortSession).toHaveBeenCalledTimes(1);
    queue.retry(id);
    await vi.waitFor(() => expect(target.calls).toHaveLength(2));
    expect(target.last().options.session).toBeNull();
  });

  it("answers the outbox at once for unknown and paused tasks", async () => {
    const target = manualTarget();
    const { queue } = makeQueue(`q-${crypto.randomUUID()}`, target.handler);
    await expect(queue.runTask("nope")).rejects.toThrow();
    const a = queue.enqueue(file("a.mp4"), TARGET);
    const b = queue.enqueue(file("b.mp4"), TARGET);
    queue.pause(b);
    await expect(queue.runTask(b)).rejects.toMatchObject({ message: UPLOAD_PAUSED });
    expect(queue.task(a)?.status).toBe("uploading");
  });
});

describe("after a reload", () => {
  async function leftBehind(name: string, status: UploadStatus, options: { createdAt?: number; multipart?: MultipartSession } = {}) {
    const target = manualTarget();
    const first = makeQueue(name, target.handler, { now: options.createdAt ?? Date.now() });
    const id = first.queue.enqueue(file("big.mp4", 2048), TARGET);
    await vi.waitFor(() => expect(target.calls).toHaveLength(1));
    if (options.multipart) target.last().options.onSession(options.multipart);
    if (status === "paused") first.queue.pause(id);
    if (status === "finalizing") target.last().options.onUploadProgress({ loaded: 2048, total: 2048 });
    await vi.waitFor(async () => expect((await first.store.readAll())[0]?.task.status).toBe(status));
    first.store.close();
    return id;
  }

  it("brings an unfinished task back with its bytes and session and starts it again", async () => {
    const name = `q-${crypto.randomUUID()}`;
    const id = await leftBehind(name, "uploading", { multipart: session(3) });
    const target = manualTarget();
    const { queue } = makeQueue(name, target.handler);
    await queue.start();
    await vi.waitFor(() => expect(target.calls).toHaveLength(1));
    expect(queue.task(id)).toMatchObject({ status: "uploading", resumable: true });
    expect(target.last().options.session?.parts).toHaveLength(3);
    expect([target.last().file.name, target.last().file.size]).toEqual(["big.mp4", 2048]);
  });

  it("leaves paused, finalizing and other tabs' tasks alone and drops week-old ones", async () => {
    const paused = `q-${crypto.randomUUID()}`;
    const pausedId = await leftBehind(paused, "paused");
    const finalizing = `q-${crypto.randomUUID()}`;
    const finalizingId = await leftBehind(finalizing, "finalizing");
    const old = `q-${crypto.randomUUID()}`;
    await leftBehind(old, "uploading", { createdAt: Date.now() - 8 * DAY });
    const owned = `q-${crypto.randomUUID()}`;
    const ownedId = await leftBehind(owned, "uploading");

    const target = manualTarget();
    const p = makeQueue(paused, target.handler);
    await p.queue.start();
    expect(p.status(pausedId)).toBe("paused");
    const f = makeQueue(finalizing, target.handler);
    await f.queue.start();
    expect(f.queue.task(finalizingId)).toMatchObject({ status: "interrupted", error: MAYBE_FINISHED });
    const o = makeQueue(old, target.handler);
    await o.queue.start();
    expect(o.queue.snapshot()).toEqual([]);
    await vi.waitFor(async () => expect(await o.store.readAll()).toEqual([]));
    const other = makeQueue(owned, target.handler, { locks: freeLocks(new Set([ownedId])) });
    await other.queue.start();
    expect(other.queue.snapshot()).toEqual([]);
    expect(target.calls).toHaveLength(0);
  });

  it("keeps a task paused when a part in flight at the pause finished and the page went before the upload stopped", async () => {
    const name = `q-${crypto.randomUUID()}`;
    // the parts in flight never settle here: the page goes first
    let inFlight: TargetUploadOptions | undefined;
    const stuck: UploadTargetHandler = {
      upload: (_target, _file, options) => {
        inFlight = options;
        return new Promise(() => {});
      },
      afterUpload: async () => {},
    };
    const first = makeQueue(name, stuck);
    const id = first.queue.enqueue(file("big.mp4", 2048), TARGET);
    await vi.waitFor(() => expect(inFlight).toBeDefined());
    inFlight!.onSession(session(3));
    first.queue.pause(id);
    inFlight!.onSession(session(4));
    await vi.waitFor(async () => expect((await first.store.readAll())[0]?.task).toMatchObject({ status: "pausing", multipart: { parts: session(4).parts } }));
    first.store.close();

    const target = manualTarget();
    const { queue } = makeQueue(name, target.handler);
    await queue.start();
    expect(queue.task(id)).toMatchObject({ status: "paused", multipart: { parts: session(4).parts } });
    expect(target.calls).toHaveLength(0);
  });

  it("cannot run a task whose bytes were not kept", async () => {
    const name = `q-${crypto.randomUUID()}`;
    const target = manualTarget();
    const first = makeQueue(name, target.handler, { estimate: { quota: 200 * MEBIBYTE, usage: 150 * MEBIBYTE } });
    const id = first.queue.enqueue(file("a.mp4"), TARGET);
    await vi.waitFor(() => expect(first.queue.task(id)?.resumable).toBe(false));
    first.store.close();
    const second = makeQueue(name, target.handler);
    await second.queue.start();
    expect(second.queue.task(id)).toMatchObject({ status: "interrupted", resumable: false });
    second.queue.retry(id);
    await vi.waitFor(() => expect(second.queue.task(id)).toMatchObject({ status: "error", error: FILE_UNAVAILABLE }));
  });
});

describe("room for the bytes", () => {
  it.each([
    [900 * MEBIBYTE, { quota: 1024 * MEBIBYTE, usage: 0 }, false],
    [400 * MEBIBYTE, { quota: 1024 * MEBIBYTE, usage: 0 }, true],
    [1, { quota: 100 * MEBIBYTE, usage: 0 }, false],
    [300 * MEBIBYTE, undefined, true],
    [300 * MEBIBYTE + 1, undefined, false],
    [300 * MEBIBYTE, {}, true],
  ])("%d bytes with %o: %s", (size, estimate, kept) => {
    expect(hasRoomForBlob(size, estimate)).toBe(kept);
  });
});
