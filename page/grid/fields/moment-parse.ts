// Stored moments of date and date-time fields come in several written forms.
import { format, isValid, parse } from "date-fns";

const FORMS = ["yyyy-MM-dd HH:mm:ss", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"] as const;

/**
 * A stored moment as a date, or null. The platform's own parse reads only
 * texts that begin with the year: it would take "05/01/2024" month first,
 * where the page writes the day first.
 */
export function parseStoredMoment(text: string | null | undefined): Date | null {
  const value = (text ?? "").trim();
  if (!value) return null;
  if (/^\d{4}-\d{2}-\d{2}/.test(value)) {
    const native = new Date(value);
    if (isValid(native)) return native;
  }
  for (const form of FORMS) {
    const parsed = parse(value, form, new Date(0));
    if (isValid(parsed)) return parsed;
  }
  return null;
}

/** A moment as task details write it. */
export const writeMoment = (date: Date) => format(date, "dd/MM/yyyy HH:mm:ss");
/** A moment as the subtask table writes it. */
export const writeServerMoment = (date: Date) => format(date, "yyyy-MM-dd HH:mm:ss");
/** A moment as every view shows it; "" when it does not parse. */
export const showMoment = (text: string | null | undefined) => {
  const date = parseStoredMoment(text);
  return date ? format(date, "dd/MM/yyyy HH:mm") : "";
};
