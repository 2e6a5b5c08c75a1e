import { AxiosError, type AxiosResponse } from "axios";
import { describe, expect, it, vi } from "vitest";
import { MEBIBYTE, formatUploadSize, isLargeFile, uploadRefusalText, validateUpload, fileExtension } from "./file-checks";
import type { MultipartSession } from "./multipart-session";
import { uploadCalls, type UploadApi } from "./upload-calls";
import { createUploader, type UploadFileOptions } from "./upload-file";
import type { StoragePut, StoragePutResult } from "./storage-put";

/** A file whose slices know only their size: no bytes are made. */
function fakeFile(size: number, name = "video.mp4"): File {
  const slice = (start = 0, end = size) => ({ size: Math.max(0, Math.min(end, size) - start) }) as Blob;
  return { name, size, type: "video/mp4", slice } as unknown as File;
}

const refusal = (status: number) => {
  const response = { status, data: { message: `HTTP ${status}` }, statusText: "", headers: {}, config: {} } as AxiosResponse;
  return new AxiosError(`status ${status}`, "ERR_BAD_REQUEST", undefined, undefined, response);
};

interface ServiceOptions {
  partSize?: number;
  serverSideParts?: boolean;
  listed?: number[] | "missing";
  createMissing?: boolean;
  completeFailures?: unknown[];
}

/** The service of the upload calls, recording what was asked. */
function fakeService(options: ServiceOptions = {}) {
  // eslint-disable-next-line @typescript-eslint/no-explicit-any -- the recorded bodies are read field by field
  type Body = any;
  const asked: Array<{ path: string; body: Body }> = [];
  const completeFailures = [...(options.completeFailures ?? [])];
  const api: UploadApi = {
    async post(path, raw) {
      const body = raw as Body;
      asked.push({ path, body });
      switch (path) {
        case "/uploads/multipart/create":
          if (options.createMissing) throw refusal(404);
          return { data: { data: { upload_id: "up-1", path: "annexes/u/video.mp4", part_size: options.partSize ?? null, server_side_parts: options.serverSideParts ?? false } } };
        case "/uploads/multipart/sign":
          return { data: { data: { urls: body.part_numbers.map((n: number) => ({ part_number: n, url: `https://storage/part/${n}` })) } } };
        case "/uploads/multipart/parts":
          if (options.listed === "missing") throw refusal(404);
          return { data: { data: { parts: (options.listed ?? []).map((n) => ({ part_number: n, etag: `"e${n}"` })) } } };
        case "/uploads/multipart/complete": {
          const failure = completeFailures.shift();
          if (failure) throw failure;
          return { data: { data: { path: body.path, original_name: body.name } } };
        }
        case "/uploads/presign":
          return { data: { data: { url: "https://storage/whole", headers: { "x-amz-acl": "private", Host: "storage" }, path: "annexes/u/whole.mp4" } } };
        case "/uploads/confirm":
          return { data: { data: { path: body.path } } };
        default:
          return { data: {} };
      }
    },
  };
  return { api, asked, calls: (path: string) => asked.filter((a) => a.path === path).map((a) => a.body) };
}

interface StorageOptions {
  etag?: boolean;
  /** Answers per URL, used up in order before the storage answers normally. */
  script?: Record<string, StoragePutResult[]>;
  /** Holds every PUT until released. */
  hold?: boolean;
}

function fakeStorage(options: StorageOptions = {}) {
  const puts: Array<{ url: string; size: number; headers: Record<string, string> | undefined }> = [];
  let inFlight = 0;
  let maxInFlight = 0;
  const waiting: Array<() => void> = [];
  const put: StoragePut = async (url, body, putOptions) => {
    puts.push({ url, size: body.size, headers: putOptions.headers });
    inFlight++;
    maxInFlight = Math.max(maxInFlight, inFlight);
    if (options.hold) await new Promise<void>((release) => waiting.push(release));
    else await Promise.resolve();
    inFlight--;
    const scripted = options.script?.[url]?.shift();
    if (scripted) return scripted;
    putOptions.onProgress?.(body.size, body.size);
    return { kind: "ok", status: 200, etag: options.etag === false ? null : `"etag-${url.split("/").pop()}"` };
  };
  return {
    put,
    puts,
    maxInFlight: () => maxInFlight,
    releaseOne: () => waiting.shift()?.(),
    waiting: () => waiting.length,
  };
}

function setup(service: ServiceOptions = {}, storage: StorageOptions = {}) {
  const s = fakeService(service);
  const st = fakeStorage(storage);
  const warn = vi.fn();
  const uploader = createUploader({ calls: uploadCalls(s.api), put: st.put, warn });
  return { service: s, storage: st, uploader, warn };
}

const run = (uploader: ReturnType<typeof setup>["uploader"], options: Partial<UploadFileOptions> & { file: File }) =>
  uploader.uploadFile({ folder: "annexes", ...options });

describe("file checks", () => {
  it.each([
    ["report.PHP", 10, { reason: "blocked_extension", extension: "php" }],
    [".bashrc", 10, null],
    ["noext", 10, null],
    ["big.mp4", 2 * 1024 * MEBIBYTE, { reason: "too_large", limitBytes: 1024 * MEBIBYTE }],
  ])("%s of %d bytes", (name, size, expected) => {
    expect(validateUpload({ name, size }, null)).toEqual(expected);
  });

  it("keeps a caller's smaller limit and never goes above 1 GiB", () => {
    expect(validateUpload({ name: "a.pdf", size: 11 * MEBIBYTE }, 10 * MEBIBYTE)).toEqual({ reason: "too_large", limitBytes: 10 * MEBIBYTE });
    expect(validateUpload({ name: "a.pdf", size: 1500 * MEBIBYTE }, 5000 * MEBIBYTE)).toEqual({ reason: "too_large", limitBytes: 1024 * MEBIBYTE });
  });

  it("draws sizes and refusal texts", () => {
    expect([980, 1536, 12 * MEBIBYTE, 1024 * MEBIBYTE].map(formatUploadSize)).toEqual(["980 B", "1.5 KB", "12 MB", "1.0 GB"]);
    expect(uploadRefusalText("filme.mp4", { reason: "too_large", limitBytes: 1024 * MEBIBYTE })).toBe("filme.mp4 excede o limite de 1.0 GB.");
    expect(uploadRefusalText("x.exe", { reason: "blocked_extension", extension: "exe" })).toBe("Arquivos .exe não são permitidos.");
    expect(fileExtension("archive.tar.GZ")).toBe("gz");
  });

  it("calls a file large only above 50 MiB", () => {
    expect(isLargeFile({ size: 52_428_800 })).toBe(false);
    expect(isLargeFile({ size: 52_428_801 })).toBe(true);
  });
});

describe("uploads in parts", () => {
  it("cuts the file at the part size, the last part holding the rest, and completes with every ETag", async () => {
    const { service, storage, uploader } = setup();
    const stored = await run(uploader, { file: fakeFile(12 * MEBIBYTE) });
    expect(storage.puts.map((p) => p.size)).toEqual([5 * MEBIBYTE, 5 * MEBIBYTE, 2 * MEBIBYTE]);
    expect(service.calls("/uploads/multipart/complete")[0]).toMatchObject({
      expected_parts: 3,
      size_bytes: 12 * MEBIBYTE,
      parts: [1, 2, 3].map((n) => ({ part_number: n, etag: `"etag-${n}"` })),
    });
    expect(stored.path).toBe("annexes/u/video.mp4");
  });

  it("never goes under 5 MiB whatever the service proposes", async () => {
    const { storage, uploader } = setup({ partSize: MEBIBYTE });
    await run(uploader, { file: fakeFile(11 * MEBIBYTE) });
    expect(storage.puts.map((p) => p.size)).toEqual([5 * MEBIBYTE, 5 * MEBIBYTE, MEBIBYTE]);
  });

  it("keeps three parts in flight and signs at most 20 addresses at a time", async () => {
    const { service, storage, uploader } = setup({}, { hold: true });
    const done = run(uploader, { file: fakeFile(24 * 5 * MEBIBYTE) });
    let sent = 0;
    while (sent < 24) {
      await vi.waitFor(() => expect(storage.waiting()).toBeGreaterThan(0));
      storage.releaseOne();
      sent++;
    }
    await done;
    expect(storage.maxInFlight()).toBe(3);
    expect(service.calls("/uploads/multipart/sign").map((b) => b.part_numbers.length)).toEqual([20, 4]);
    expect(service.calls("/uploads/multipart/complete")[0].parts).toHaveLength(24);
  });

  it("signs a part again after a 403 and gives up after the second", async () => {
    const once = setup({}, { script: { "https://storage/part/2": [{ kind: "refused", status: 403 }] } });
    await run(once.uploader, { file: fakeFile(12 * MEBIBYTE) });
    expect(once.storage.puts.filter((p) => p.url.endsWith("/2"))).toHaveLength(2);
    expect(once.service.calls("/uploads/multipart/sign").at(-1)?.part_numbers[0]).toBe(2);

    const twice = setup({}, { script: { "https://storage/part/2": [{ kind: "refused", status: 403 }, { kind: "refused", status: 403 }] } });
    await expect(run(twice.uploader, { file: fakeFile(12 * MEBIBYTE) })).rejects.toMatchObject({
      message: "A URL da parte expirou ou foi recusada pelo storage.",
      recoverable: true,
    });
    expect(twice.service.calls("/uploads/multipart/complete")).toHaveLength(0);
  });

  it("ends at once on another refusal of the storage", async () => {
    const { storage, uploader } = setup({}, { script: { "https://storage/part/1": [{ kind: "refused", status: 500 }] } });
    await expect(run(uploader, { file: fakeFile(6 * MEBIBYTE) })).rejects.toMatchObject({
      message: "O storage recusou uma parte do upload (HTTP 500).",
      recoverable: false,
    });
    expect(storage.puts.filter((p) => p.url.endsWith("/1"))).toHaveLength(1);
  });

  it("resumes from the parts the service lists, counting them in the first progress report", async () => {
    const { storage, uploader } = setup({ listed: [1, 2, 3, 4] });
    const session: MultipartSession = { uploadId: "up-1", path: "annexes/u/video.mp4", partSizeBytes: 5 * MEBIBYTE, fileSizeBytes: 50 * MEBIBYTE, parts: [], serverSideParts: true };
    const progress: number[] = [];
    await run(uploader, { file: fakeFile(50 * MEBIBYTE), session, onUploadProgress: (p) => progress.push(p.loaded) });
    expect(storage.puts.map((p) => Number(p.url.split("/").pop()))).toEqual([5, 6, 7, 8, 9, 10]);
    expect(progress[0]).toBe(20 * MEBIBYTE);
    expect(progress.at(-1)).toBe(50 * MEBIBYTE);
  });

  it("stops starting parts on pause and keeps the session for a later resume", async () => {
    const { storage, uploader } = setup({}, { hold: true });
    const pause = new AbortController();
    let session: MultipartSession | null = null;
    const done = run(uploader, { file: fakeFile(50 * MEBIBYTE), pauseSignal: pause.signal, onSession: (s) => (session = s && { ...s, parts: [...s.parts] }) });
    await vi.waitFor(() => expect(storage.waiting()).toBe(3));
    pause.abort();
    for (let i = 0; i < 3; i++) storage.releaseOne();
    await expect(done).rejects.toMatchObject({ message: "Upload pausado.", recoverable: true, stage: "put" });
    expect(storage.puts).toHaveLength(3);
    expect(session!.parts.map((p) => p.partNumber)).toEqual([1, 2, 3]);
  });

  it("asks complete again when its answer is lost", async () => {
    const lost = new AxiosError("Network Error", "ERR_NETWORK");
    const { service, uploader } = setup({ completeFailures: [lost] });
    await run(uploader, { file: fakeFile(6 * MEBIBYTE) });
    expect(service.calls("/uploads/multipart/complete")).toHaveLength(2);
    expect(service.calls("/uploads/multipart/abort")).toHaveLength(0);
  });
});

describe("fallbacks", () => {
  it("completes without ETags when the service lists the parts", async () => {
    const { service, uploader } = setup({ listed: [] }, { etag: false });
    let completable: boolean | undefined;
    await run(uploader, { file: fakeFile(12 * MEBIBYTE), onSession: (s) => (completable = s?.completable) });
    expect(completable).toBe(true);
    expect(service.calls("/uploads/multipart/parts")).toHaveLength(1);
    expect(service.calls("/uploads/multipart/complete")[0]).toMatchObject({ parts: [], expected_parts: 3 });
  });

  it("goes to one presigned PUT when ETags are hidden and the parts cannot be listed, and stays there", async () => {
    const { service, storage, uploader, warn } = setup({ listed: "missing" }, { etag: false });
    const sessions: Array<MultipartSession | null> = [];
    const stored = await run(uploader, { file: fakeFile(12 * MEBIBYTE), onSession: (s) => sessions.push(s) });
    expect(stored.path).toBe("annexes/u/whole.mp4");
    expect(sessions.at(-1)).toBeNull();
    expect(service.calls("/uploads/multipart/abort")).toEqual([{ upload_id: "up-1", path: "annexes/u/video.mp4" }]);
    const whole = storage.puts.find((p) => p.url === "https://storage/whole")!;
    expect(whole.size).toBe(12 * MEBIBYTE);
    expect(whole.headers).toEqual({ "x-amz-acl": "private", "Content-Type": "video/mp4" });
    expect(warn).toHaveBeenCalledTimes(1);
    expect(uploader.multipartDisabled()).toBe(true);

    await run(uploader, { file: fakeFile(12 * MEBIBYTE) });
    expect(service.calls("/uploads/multipart/create")).toHaveLength(1);
  });

  it("goes presigned when the service has no multipart calls", async () => {
    const { service, uploader } = setup({ createMissing: true });
    await run(uploader, { file: fakeFile(60 * MEBIBYTE) });
    expect(service.calls("/uploads/presign")).toHaveLength(1);
    expect(service.calls("/uploads/confirm")).toEqual([{ path: "annexes/u/whole.mp4", name: "video.mp4" }]);
  });
});
