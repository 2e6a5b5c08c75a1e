const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

/** How old a comment is: "{count}min", "{count}h", "{count}d" up to two days, then its date. */
export type CommentAge = { unit: "minutes" | "hours" | "days"; count: number } | { unit: "date"; text: string };

const pad = (n: number) => String(n).padStart(2, "0");

export function commentAge(createdAt: Date, now: Date): CommentAge {
  const elapsed = Math.max(0, now.getTime() - createdAt.getTime());
  if (elapsed < HOUR) return { unit: "minutes", count: Math.floor(elapsed / MINUTE) };
  if (elapsed < DAY) return { unit: "hours", count: Math.floor(elapsed / HOUR) };
  if (elapsed < 2 * DAY) return { unit: "days", count: Math.floor(elapsed / DAY) };
  return { unit: "date", text: `${pad(createdAt.getDate())}/${pad(createdAt.getMonth() + 1)}/${createdAt.getFullYear()}` };
}

type Translate = (key: string, fallback: string, options: { count: number }) => string;

const AGE_TEXT = {
  minutes: ["editor_comment_age_minutes", "{{count}}min"],
  hours: ["editor_comment_age_hours", "{{count}}h"],
  days: ["editor_comment_age_days", "{{count}}d"],
} as const;

export function commentAgeText(createdAt: Date, now: Date, t: Translate): string {
  const age = commentAge(createdAt, now);
  if (age.unit === "date") return age.text;
  const [key, fallback] = AGE_TEXT[age.unit];
  return t(key, fallback, { count: age.count });
}
