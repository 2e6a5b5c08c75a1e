// Dates as the grid keeps them: a calendar day as "yyyy-MM-dd" of the local
// day, read back as that local day whatever the time zone.
const pad = (n: number) => String(n).padStart(2, "0");

export const toLocalDay = (date: Date): string => `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;

/** A stored day or moment as a date; a bare "yyyy-MM-dd" is local midnight of that day. */
export function readGridDate(value: unknown): Date | null {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : value;
  if (typeof value !== "string" || value.trim() === "") return null;
  const day = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value.trim());
  const date = day ? new Date(Number(day[1]), Number(day[2]) - 1, Number(day[3])) : new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** "dd/MM/yyyy" of the local day. */
export const dayMonthYear = (date: Date) => `${pad(date.getDate())}/${pad(date.getMonth() + 1)}/${date.getFullYear()}`;
