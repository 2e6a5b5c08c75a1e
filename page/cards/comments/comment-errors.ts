// The texts of failed comment writes, from the service's answer.
import { apiErrorData, apiErrorStatus } from "../../core/api";

type Obj = Record<string, unknown>;
const asObj = (v: unknown): Obj | undefined => (v && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : undefined);

export interface CommentErrorWords {
  /** The word for one attachment ("Anexo"). */
  attachment: string;
}

const KILOBYTES = /must not be greater than\s+(\d+)\s*kilobytes/i;

function fieldMessages(errors: Obj, words: CommentErrorWords): string[] {
  return Object.entries(errors).flatMap(([field, value]) => {
    const messages = (Array.isArray(value) ? value : [value]).filter((m): m is string => typeof m === "string");
    if (!field.startsWith("attachments")) return messages;
    return messages.map((m) => {
      const kb = KILOBYTES.exec(m);
      if (kb) return `O ${words.attachment} excede o limite permitido de ${Math.round(Number(kb[1]) / 1024)}MB.`;
      return m.replace(new RegExp(`${field.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}|attachments(\\.\\d+)?`, "g"), words.attachment);
    });
  });
}

/** The text shown for a failed create or edit. */
export function commentErrorText(error: unknown, fallback: string, words: CommentErrorWords = { attachment: "anexo" }): string {
  const body = asObj(apiErrorData(error));
  const inner = body?.error;
  if (typeof inner === "string" && inner.trim() !== "") return inner;
  const fields = asObj(inner) ?? asObj(body?.errors);
  if (fields) {
    const messages = fieldMessages(fields, words);
    if (messages.length > 0) return messages.join("\n");
  }
  if (typeof body?.message === "string" && body.message.trim() !== "") return body.message;
  if (error instanceof Error && error.message && apiErrorStatus(error) === undefined) return error.message;
  return fallback;
}

export const isForbidden = (error: unknown) => apiErrorStatus(error) === 403;

/** The service's note on a stored comment whose mention notices could not go out. */
export function commentWarning(answer: unknown): string | undefined {
  const warning = asObj(answer)?.warning;
  return typeof warning === "string" && warning.trim() !== "" ? warning : undefined;
}
