// The service's annex calls, and the upload that picks the way a file travels:
// up to 50 MiB in one form post, larger files through object storage in parts.
import { apiClient } from "../../core/api";
import { downloadFile, type DownloadResult } from "../../desktop-bridge";
import { isLargeFile, uploadFile, type MultipartSession, type UploadProgress } from "../../outbox";
import { annexVariantUrl, parseAnnex, parseAnnexList, type Annex } from "./annex-record";

/** What an upload answered: the new annex, and the card's cover when the service sent one. */
export interface AnnexUploadAnswer {
  annex: Annex | null;
  hasCover: boolean;
  lastAnnex: unknown;
  /** The card's attachment count after the upload, when the service sent it. */
  attachmentsCount?: number;
}

function uploadAnswer(body: unknown): AnnexUploadAnswer {
  const answer = (body ?? {}) as Record<string, unknown>;
  return {
    annex: parseAnnex(answer.data) ?? parseAnnex(answer.annex),
    hasCover: "last_annex" in answer,
    lastAnnex: answer.last_annex,
    ...(typeof answer.attachments_count === "number" ? { attachmentsCount: answer.attachments_count } : {}),
  };
}

const cardPath = (cardUuid: string) => `/cards/${encodeURIComponent(cardUuid)}/annexes`;

export async function getAnnexes(cardUuid: string, signal?: AbortSignal): Promise<Annex[]> {
  const answer = await apiClient.get<{ data?: unknown }>(cardPath(cardUuid), signal ? { signal } : {});
  return parseAnnexList(answer.data?.data);
}

export interface FormUploadOptions {
  onUploadProgress?: (progress: UploadProgress) => void;
  signal?: AbortSignal;
}

export async function uploadAnnexForm(cardUuid: string, file: File, options: FormUploadOptions = {}): Promise<AnnexUploadAnswer> {
  const form = new FormData();
  form.append("file", file, file.name);
  const answer = await apiClient.post(cardPath(cardUuid), form, {
    ...(options.signal ? { signal: options.signal } : {}),
    onUploadProgress: (event) => options.onUploadProgress?.({ loaded: event.loaded, total: event.total ?? file.size }),
  });
  return uploadAnswer(answer.data);
}

export async function attachUploadedAnnex(cardUuid: string, upload: { path: string; name: string }, signal?: AbortSignal): Promise<AnnexUploadAnswer> {
  const answer = await apiClient.post(cardPath(cardUuid), { upload }, signal ? { signal } : {});
  return uploadAnswer(answer.data);
}

export async function deleteAnnex(annexUuid: string): Promise<void> {
  await apiClient.delete(`/annexes/${encodeURIComponent(annexUuid)}`);
}

export async function reorderAnnexes(cardUuid: string, annexIds: number[]): Promise<void> {
  await apiClient.put(`${cardPath(cardUuid)}/reorder`, { annexes: annexIds });
}

export interface UploadAnnexOptions extends FormUploadOptions {
  pauseSignal?: AbortSignal;
  session?: MultipartSession | null;
  onSession?: (session: MultipartSession | null) => void;
}

/** A large file goes to storage first and is then attached by its path; any other in one form post. */
export async function uploadAnnex(cardUuid: string, file: File, options: UploadAnnexOptions = {}): Promise<AnnexUploadAnswer> {
  if (!isLargeFile(file)) return uploadAnnexForm(cardUuid, file, options);
  const stored = await uploadFile({
    file,
    folder: "annexes",
    ...(options.onUploadProgress ? { onUploadProgress: options.onUploadProgress } : {}),
    ...(options.signal ? { signal: options.signal } : {}),
    ...(options.pauseSignal ? { pauseSignal: options.pauseSignal } : {}),
    ...(options.session ? { session: options.session } : {}),
    ...(options.onSession ? { onSession: options.onSession } : {}),
  });
  return attachUploadedAnnex(cardUuid, { path: stored.path, name: file.name }, options.signal);
}

export const NO_DOWNLOAD_URL = "Annex has no downloadable URL";

/** Saves the original file (else its largest picture) under the annex's name. */
export function downloadAnnex(annex: Pick<Annex, "urls" | "extension" | "name" | "uuid">): Promise<DownloadResult> {
  const url = annex.urls?.original || annexVariantUrl({ ...annex, extension: "" }, "1500");
  if (!url) return Promise.reject(new Error(NO_DOWNLOAD_URL));
  return downloadFile(url, annex.name || annex.uuid);
}
