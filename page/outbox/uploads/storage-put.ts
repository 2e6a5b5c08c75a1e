// A PUT of bytes to a presigned storage address. XMLHttpRequest because the
// upload's progress events are needed; the body is a Blob (a slice of the
// picked file), which the browser streams from disk.

export interface StoragePutOptions {
  headers?: Record<string, string>;
  onProgress?: (sentBytes: number, totalBytes: number) => void;
  signal?: AbortSignal;
}

export type StoragePutResult =
  | { kind: "ok"; status: number; etag: string | null }
  | { kind: "refused"; status: number }
  | { kind: "offline" }
  | { kind: "aborted" };

export type StoragePut = (url: string, body: Blob, options: StoragePutOptions) => Promise<StoragePutResult>;

export const xhrStoragePut: StoragePut = (url, body, options) =>
  new Promise((resolve) => {
    if (options.signal?.aborted) {
      resolve({ kind: "aborted" });
      return;
    }
    const xhr = new XMLHttpRequest();
    const onAbort = () => xhr.abort();
    const settle = (result: StoragePutResult) => {
      options.signal?.removeEventListener("abort", onAbort);
      resolve(result);
    };
    xhr.open("PUT", url);
    for (const [name, value] of Object.entries(options.headers ?? {})) xhr.setRequestHeader(name, value);
    xhr.upload.onprogress = (event) => options.onProgress?.(event.loaded, event.lengthComputable ? event.total : body.size);
    xhr.onload = () => {
      if (xhr.status >= 200 && xhr.status < 300) settle({ kind: "ok", status: xhr.status, etag: xhr.getResponseHeader("ETag") });
      else settle({ kind: "refused", status: xhr.status });
    };
    xhr.onerror = () => settle({ kind: "offline" });
    xhr.ontimeout = () => settle({ kind: "offline" });
    xhr.onabort = () => settle({ kind: "aborted" });
    options.signal?.addEventListener("abort", onAbort, { once: true });
    xhr.send(body);
  });
