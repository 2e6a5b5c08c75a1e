// The service's side of an upload: presigned addresses, multipart sessions and
// the confirmation that a file is stored. Answers are parsed once here.
import { z } from "zod";
import { apiClient, apiErrorData, apiErrorStatus, isCallFailure, isCancelledCall } from "../../core/api";
import { UPLOAD_CANCELED, UPLOAD_FAILED, UPLOAD_PAUSED, UploadError, type UploadStage } from "./upload-error";

/** What the engine needs of the HTTP client (tests hand in their own). */
export interface UploadApi {
  post(path: string, body: unknown, options?: { signal?: AbortSignal }): Promise<{ data: unknown }>;
}

export const pageUploadApi: UploadApi = { post: (path, body, options) => apiClient.post(path, body, options) };

/** The stored file as confirm and complete answer it. */
export const StoredFile = z.looseObject({
  path: z.string(),
  original_name: z.string().optional(),
  extension: z.string().nullish(),
});
export type StoredFile = z.infer<typeof StoredFile>;

const Presigned = z.object({
  url: z.string(),
  headers: z.record(z.string(), z.union([z.string(), z.array(z.string())])).nullish(),
  path: z.string(),
});
const Created = z.object({
  upload_id: z.string(),
  path: z.string(),
  part_size: z.number().nullish(),
  server_side_parts: z.boolean().nullish(),
});
const Signed = z.object({ urls: z.array(z.object({ part_number: z.number(), url: z.string() })) });
const Listed = z.object({ parts: z.array(z.object({ part_number: z.number(), etag: z.string().nullish() })) });

const dataOf = (answer: { data: unknown }): unknown => {
  const body = answer.data;
  return body !== null && typeof body === "object" && "data" in body ? (body as { data: unknown }).data : undefined;
};

const MULTIPART_STAGES: ReadonlySet<UploadStage> = new Set(["create", "sign", "complete"]);

/** Any failure of a service call as an UploadError of its stage. */
export function toUploadError(error: unknown, stage: UploadStage): UploadError {
  if (error instanceof UploadError) return error;
  if (isCancelledCall(error) || (error instanceof DOMException && error.name === "AbortError")) {
    return new UploadError(MULTIPART_STAGES.has(stage) ? UPLOAD_PAUSED : UPLOAD_CANCELED, { stage, recoverable: true, cause: error });
  }
  const status = isCallFailure(error) ? apiErrorStatus(error) : undefined;
  const answer = isCallFailure(error) ? (apiErrorData(error) as { message?: unknown } | undefined) : undefined;
  const message =
    (typeof answer?.message === "string" && answer.message) || (error instanceof Error && error.message) || UPLOAD_FAILED;
  return new UploadError(message, { stage, recoverable: stage === "sign", cause: error, ...(status === undefined ? {} : { status }) });
}

async function call<T>(api: UploadApi, stage: UploadStage, path: string, body: unknown, schema: z.ZodType<T>, signal?: AbortSignal): Promise<T> {
  let answer: { data: unknown };
  try {
    answer = await api.post(path, body, signal ? { signal } : {});
  } catch (error) {
    throw toUploadError(error, stage);
  }
  const parsed = schema.safeParse(dataOf(answer));
  if (!parsed.success) throw new UploadError(UPLOAD_FAILED, { stage, recoverable: false, cause: parsed.error });
  return parsed.data;
}

export interface UploadCalls {
  presign(body: { name: string; size_bytes: number; folder: string }, signal?: AbortSignal): Promise<z.infer<typeof Presigned>>;
  confirm(body: { path: string; name: string }, signal?: AbortSignal): Promise<StoredFile>;
  create(body: { name: string; size_bytes: number; folder: string; content_type: string }, signal?: AbortSignal): Promise<z.infer<typeof Created>>;
  sign(body: { upload_id: string; path: string; part_numbers: number[] }, signal?: AbortSignal): Promise<z.infer<typeof Signed>>;
  listParts(body: { upload_id: string; path: string }, signal?: AbortSignal): Promise<z.infer<typeof Listed>>;
  complete(
    body: { upload_id: string; path: string; name: string; parts: Array<{ part_number: number; etag: string }>; expected_parts: number; size_bytes: number },
    signal?: AbortSignal,
  ): Promise<StoredFile>;
  abort(body: { upload_id: string; path: string }): Promise<void>;
}

export function uploadCalls(api: UploadApi): UploadCalls {
  return {
    presign: (body, signal) => call(api, "presign", "/uploads/presign", body, Presigned, signal),
    confirm: (body, signal) => call(api, "confirm", "/uploads/confirm", body, StoredFile, signal),
    create: (body, signal) => call(api, "create", "/uploads/multipart/create", body, Created, signal),
    sign: (body, signal) => call(api, "sign", "/uploads/multipart/sign", body, Signed, signal),
    listParts: (body, signal) => call(api, "sign", "/uploads/multipart/parts", body, Listed, signal),
    complete: (body, signal) => call(api, "complete", "/uploads/multipart/complete", body, StoredFile, signal),
    abort: async (body) => {
      await api.post("/uploads/multipart/abort", body).catch(() => undefined);
    },
  };
}

/** True for the answers of a service that has no such call. */
export const isMissingCall = (error: unknown): boolean =>
  error instanceof UploadError && (error.status === 404 || error.status === 405 || error.status === 501);
