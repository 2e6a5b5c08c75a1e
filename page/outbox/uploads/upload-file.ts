// Sends a file to object storage: one presigned PUT, or a resumable upload in
// parts (three in flight, one retry each) that can pause and pick up after a
// reload from the parts already stored.
import { contentTypeOf } from "./file-checks";
import {
  PARTS_IN_FLIGHT,
  URLS_PER_SIGN,
  partCountOf,
  partLength,
  partSizeFor,
  sortedParts,
  type MultipartSession,
} from "./multipart-session";
import { isMissingCall, pageUploadApi, toUploadError, uploadCalls, type StoredFile, type UploadCalls } from "./upload-calls";
import { STORAGE_UNREACHABLE, UPLOAD_CANCELED, UPLOAD_PAUSED, UploadError, type UploadStage } from "./upload-error";
import { xhrStoragePut, type StoragePut, type StoragePutResult } from "./storage-put";

export type UploadFolder = "annexes" | "files" | "chat";

export interface UploadProgress {
  loaded: number;
  total: number;
}

export interface UploadFileOptions {
  file: File;
  folder: UploadFolder;
  onUploadProgress?: (progress: UploadProgress) => void;
  /** Stops every request. */
  signal?: AbortSignal;
  /** A session to resume. */
  session?: MultipartSession | null;
  /** Every change of the session; null when it is dropped. */
  onSession?: (session: MultipartSession | null) => void;
  /** Stops starting new parts; the ones in flight finish. */
  pauseSignal?: AbortSignal;
}

export const NO_LIST_PARTS =
  "Sem ETag legível no browser e sem suporte a ListParts no backend: o upload em partes não tem como ser concluído.";
const LOG_NO_MULTIPART = "[upload] /uploads/multipart indisponível — usando o PUT pré-assinado (sem pausa/retomada).";
const LOG_NO_ETAGS =
  "[upload] não foi possível concluir o upload em partes: sem ETag legível (CORS: ExposeHeaders) e sem suporte a ListParts no backend. Upload em partes desativado nesta sessão — usando o PUT pré-assinado.";

// Headers a page may not set on a request; a presigned answer listing one is not followed there.
const FORBIDDEN_HEADERS = new Set([
  "accept-charset", "accept-encoding", "access-control-request-headers", "access-control-request-method", "connection",
  "content-length", "cookie", "cookie2", "date", "dnt", "expect", "host", "keep-alive", "origin", "referer", "te",
  "trailer", "transfer-encoding", "upgrade", "via",
]);

// A complete whose answer was lost is asked again (the service answers the stored file) before the session is given up.
const COMPLETE_ATTEMPTS = 3;

interface PutTexts {
  expired: string;
  refused: (status: number) => string;
  aborted: string;
}
const PART_TEXTS: PutTexts = {
  expired: "A URL da parte expirou ou foi recusada pelo storage.",
  refused: (status) => `O storage recusou uma parte do upload (HTTP ${status}).`,
  aborted: UPLOAD_PAUSED,
};
const WHOLE_TEXTS: PutTexts = {
  expired: "A URL de upload expirou ou foi recusada pelo storage.",
  refused: (status) => `O storage recusou o upload (HTTP ${status}).`,
  aborted: UPLOAD_CANCELED,
};

function putError(result: Exclude<StoragePutResult, { kind: "ok" }>, texts: PutTexts): UploadError {
  switch (result.kind) {
    case "refused":
      return result.status === 403
        ? new UploadError(texts.expired, { stage: "put", status: 403, recoverable: true })
        : new UploadError(texts.refused(result.status), { stage: "put", status: result.status, recoverable: false });
    case "offline":
      return new UploadError(STORAGE_UNREACHABLE, { stage: "put", recoverable: true });
    case "aborted":
      return new UploadError(texts.aborted, { stage: "put", recoverable: true });
  }
}

export interface UploaderDeps {
  calls: UploadCalls;
  put: StoragePut;
  warn?: (text: string) => void;
}

export interface Uploader {
  uploadFile(options: UploadFileOptions): Promise<StoredFile>;
  abortMultipartUpload(session: Pick<MultipartSession, "uploadId" | "path">): Promise<void>;
  /** Whether this page has given up uploads in parts (until it reloads). */
  multipartDisabled(): boolean;
}

export function createUploader(deps: UploaderDeps): Uploader {
  const { calls, put } = deps;
  const warn = deps.warn ?? ((text: string) => console.warn(text));
  let multipartDisabled = false;

  const abortMultipartUpload = (session: Pick<MultipartSession, "uploadId" | "path">) =>
    calls.abort({ upload_id: session.uploadId, path: session.path });

  async function presigned(options: UploadFileOptions): Promise<StoredFile> {
    const { file, signal } = options;
    if (signal?.aborted) throw new UploadError(UPLOAD_CANCELED, { stage: "put", recoverable: true });
    const target = await calls.presign({ name: file.name, size_bytes: file.size, folder: options.folder }, signal);
    const headers: Record<string, string> = {};
    for (const [name, value] of Object.entries(target.headers ?? {})) {
      if (!FORBIDDEN_HEADERS.has(name.toLowerCase())) headers[name] = Array.isArray(value) ? value.join(", ") : value;
    }
    for (const name of Object.keys(headers)) if (name.toLowerCase() === "content-type") delete headers[name];
    headers["Content-Type"] = contentTypeOf(file);
    const result = await put(target.url, file, {
      headers,
      ...(signal ? { signal } : {}),
      onProgress: (sent, total) => options.onUploadProgress?.({ loaded: total > 0 ? (sent / total) * file.size : 0, total: file.size }),
    });
    if (result.kind !== "ok") throw putError(result, WHOLE_TEXTS);
    return calls.confirm({ path: target.path, name: file.name }, signal);
  }

  /** The session to go on with: the given one when it fits the file and still exists, else a new one. */
  async function openSession(options: UploadFileOptions): Promise<MultipartSession> {
    const { file, signal } = options;
    const given = options.session;
    if (given && given.fileSizeBytes === file.size) {
      try {
        const listed = await calls.listParts({ upload_id: given.uploadId, path: given.path }, signal);
        return {
          ...given,
          parts: sortedParts(listed.parts.map((p) => ({ partNumber: p.part_number, etag: p.etag ?? null }))),
          completable: true,
        };
      } catch (error) {
        if (!isMissingCall(error)) return { ...given, parts: sortedParts(given.parts) };
      }
    }
    const created = await calls.create(
      { name: file.name, size_bytes: file.size, folder: options.folder, content_type: contentTypeOf(file) },
      signal,
    );
    return {
      uploadId: created.upload_id,
      path: created.path,
      partSizeBytes: partSizeFor(file.size, created.part_size),
      fileSizeBytes: file.size,
      parts: [],
      serverSideParts: created.server_side_parts === true,
      ...(created.server_side_parts === true ? { completable: true } : {}),
    };
  }

  async function multipart(options: UploadFileOptions, holder: { session: MultipartSession | null }): Promise<StoredFile> {
    const { file, signal, pauseSignal } = options;
    const session = await openSession(options);
    holder.session = session;
    options.onSession?.(session);

    const size = file.size;
    const partSize = session.partSizeBytes;
    const count = partCountOf(size, partSize);
    const done = new Map(session.parts.filter((p) => p.partNumber >= 1 && p.partNumber <= count).map((p) => [p.partNumber, p.etag]));
    const queue: number[] = [];
    for (let n = 1; n <= count; n++) if (!done.has(n)) queue.push(n);

    const sending = new Map<number, number>();
    const report = () => {
      let loaded = 0;
      for (const n of done.keys()) loaded += partLength(size, partSize, n);
      for (const bytes of sending.values()) loaded += bytes;
      options.onUploadProgress?.({ loaded: Math.min(loaded, size), total: size });
    };
    report();

    const urls = new Map<number, string>();
    const signing = new Map<number, Promise<unknown>>();
    const urlOf = async (n: number): Promise<string> => {
      if (!urls.has(n) && signing.has(n)) await signing.get(n)!.catch(() => undefined);
      if (!urls.has(n)) {
        const wanted: number[] = [];
        for (let k = n; k <= count && wanted.length < URLS_PER_SIGN; k++) if (!done.has(k) && !urls.has(k) && !signing.has(k)) wanted.push(k);
        if (!wanted.includes(n)) wanted.unshift(n);
        const request = calls.sign({ upload_id: session.uploadId, path: session.path, part_numbers: wanted.slice(0, URLS_PER_SIGN) }, signal);
        for (const k of wanted) signing.set(k, request);
        try {
          for (const signed of (await request).urls) urls.set(signed.part_number, signed.url);
        } finally {
          for (const k of wanted) if (signing.get(k) === request) signing.delete(k);
        }
      }
      const url = urls.get(n);
      if (url === undefined) throw new UploadError(`O backend não devolveu URL para a parte ${n}.`, { stage: "sign", recoverable: false });
      return url;
    };

    // Until the session is known completable: a readable ETag settles it; without one the service must list the parts.
    let probe: Promise<void> | null = null;
    const checkCompletable = async (etag: string | null) => {
      if (session.completable) return;
      if (etag) {
        session.completable = true;
        return;
      }
      probe ??= calls.listParts({ upload_id: session.uploadId, path: session.path }, signal).then(
        () => {
          session.completable = true;
        },
        (error: unknown) => {
          if (isMissingCall(error)) {
            throw new UploadError(NO_LIST_PARTS, { stage: "sign", recoverable: false, code: "multipart_needs_etags", cause: error });
          }
          session.completable = true;
        },
      );
      await probe;
    };

    const sendPart = async (n: number) => {
      const start = (n - 1) * partSize;
      const body = file.slice(start, start + partLength(size, partSize, n));
      for (let retried = false; ; retried = true) {
        let error: UploadError;
        try {
          const url = await urlOf(n);
          const result = await put(url, body, {
            ...(signal ? { signal } : {}),
            onProgress: (sent) => {
              sending.set(n, Math.min(sent, body.size));
              report();
            },
          });
          sending.delete(n);
          if (result.kind === "ok") {
            await checkCompletable(result.etag);
            done.set(n, result.etag);
            session.parts = sortedParts([...done].map(([partNumber, etag]) => ({ partNumber, etag })));
            options.onSession?.(session);
            report();
            return;
          }
          error = putError(result, PART_TEXTS);
        } catch (failure) {
          sending.delete(n);
          error = toUploadError(failure, "sign");
        }
        if (!error.recoverable || signal?.aborted || retried) throw error;
        urls.delete(n);
      }
    };

    let failure: UploadError | null = null;
    const worker = async () => {
      while (queue.length > 0 && failure === null && !pauseSignal?.aborted) {
        const n = queue.shift()!;
        try {
          await sendPart(n);
        } catch (error) {
          failure ??= toUploadError(error, "put");
        }
      }
    };
    await Promise.all(Array.from({ length: Math.min(PARTS_IN_FLIGHT, queue.length) }, worker));
    if (failure) throw failure;
    if (done.size < count) throw new UploadError(UPLOAD_PAUSED, { stage: "put", recoverable: true });

    const withEtags = session.parts.filter((p): p is { partNumber: number; etag: string } => p.etag !== null);
    const body = {
      upload_id: session.uploadId,
      path: session.path,
      name: file.name,
      parts: withEtags.map((p) => ({ part_number: p.partNumber, etag: p.etag })),
      expected_parts: count,
      size_bytes: size,
    };
    for (let attempt = 1; ; attempt++) {
      try {
        return await calls.complete(body, signal);
      } catch (error) {
        const failed = toUploadError(error, "complete");
        const answerLost = failed.status === undefined && !signal?.aborted;
        if (answerLost && attempt < COMPLETE_ATTEMPTS) continue;
        if (withEtags.length < count) {
          throw new UploadError(failed.message, { stage: "complete", recoverable: false, code: "multipart_needs_etags", cause: failed, ...(failed.status === undefined ? {} : { status: failed.status }) });
        }
        throw failed;
      }
    }
  }

  async function uploadFile(options: UploadFileOptions): Promise<StoredFile> {
    if (multipartDisabled) {
      if (options.session) {
        await abortMultipartUpload(options.session);
        options.onSession?.(null);
      }
      return presigned(options);
    }
    const holder: { session: MultipartSession | null } = { session: null };
    try {
      return await multipart(options, holder);
    } catch (error) {
      const stage: UploadStage | undefined = error instanceof UploadError ? error.stage : undefined;
      if (stage === "create" && isMissingCall(error)) {
        multipartDisabled = true;
        warn(LOG_NO_MULTIPART);
        options.onSession?.(null);
        return presigned(options);
      }
      if (error instanceof UploadError && error.code === "multipart_needs_etags") {
        multipartDisabled = true;
        warn(LOG_NO_ETAGS);
        options.onSession?.(null);
        if (holder.session) await abortMultipartUpload(holder.session);
        return presigned(options);
      }
      throw error;
    }
  }

  return { uploadFile, abortMultipartUpload, multipartDisabled: () => multipartDisabled };
}

const pageUploader = createUploader({ calls: uploadCalls(pageUploadApi), put: xhrStoragePut });

/** The page's uploads: presigned PUT, or resumable parts. Callers run `validateUpload` first. */
export const uploadFile = (options: UploadFileOptions): Promise<StoredFile> => pageUploader.uploadFile(options);
/** Drops a session on the service; errors are ignored. */
export const abortMultipartUpload = (session: Pick<MultipartSession, "uploadId" | "path">): Promise<void> =>
  pageUploader.abortMultipartUpload(session);
