import { z } from "zod";
import { apiClient } from "../../../core/api";
import type { EditorContextValue } from "../../editor-context";

const StoredFileSchema = z.object({ file: z.object({ url: z.string(), name: z.string().catch("") }) });

export interface StoredEditorFile {
  url: string;
  name: string;
}

/** The record field an upload names, from the host's context; none without one. */
export function uploadFields(context: Pick<EditorContextValue, "type" | "id"> | null): Record<string, string> {
  if (!context) return {};
  const field = { note: "note_id", annotation: "annotation_id", card: "card_id" }[context.type];
  return { [field]: String(context.id) };
}

/** Upload progress in percent, once both numbers are known. */
export const progressPercent = (loaded: number, total: number | undefined) => (total ? Math.min(100, Math.round((loaded / total) * 100)) : undefined);

/** POST /annotation/store-file: the file and the record field as a form; the answer names the stored file. */
export async function uploadEditorFile(file: File, fields: Record<string, string>, onProgress: (percent: number) => void, signal: AbortSignal): Promise<StoredEditorFile | undefined> {
  const form = new FormData();
  form.append("file", file);
  for (const [key, value] of Object.entries(fields)) form.append(key, value);
  const answer = await apiClient.post("/annotation/store-file", form, {
    signal,
    onUploadProgress: (event) => {
      const percent = progressPercent(event.loaded, event.total);
      if (percent !== undefined) onProgress(percent);
    },
  });
  const parsed = StoredFileSchema.safeParse(answer.data);
  return parsed.success ? parsed.data.file : undefined;
}
