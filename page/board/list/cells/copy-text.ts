// What the list's cells copy.
import { format } from "date-fns";
import { parseFlexibleDate } from "../../../cards";
import { formatWireTime, inDisplayZone } from "../../../core/time";
import { toast } from "../../../core/ui";

/** A creation stamp as "dd/MM/yyyy HH:mm" in the person's zone (now when none); unreadable text as it is. */
export function createdText(value: string | null): string {
  if (!value) return format(inDisplayZone(Date.now()), "dd/MM/yyyy HH:mm");
  return formatWireTime(value) || value;
}

/** A due date as "dd/MM/yyyy", whether stored as ISO text or "dd/MM/yyyy". */
export function dueDateCopyText(value: string | null): string {
  const date = parseFlexibleDate(value);
  return date ? format(date, "dd/MM/yyyy") : "";
}

export async function copyToClipboard(text: string, done: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(text);
    toast.success(done);
  } catch {
    toast.error("Não foi possível copiar.");
  }
}
