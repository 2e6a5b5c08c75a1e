import type { Db } from "../db/database.js";

export interface SignupPoint {
  date: string;
  count: number;
}

/** Days from `from` to `to` ("yyyy-MM-dd", both included). */
function daysBetween(from: string, to: string): string[] {
  const days: string[] = [];
  for (let day = new Date(`${from}T00:00:00Z`); day.toISOString().slice(0, 10) <= to; day = new Date(day.getTime() + 86_400_000)) {
    days.push(day.toISOString().slice(0, 10));
  }
  return days;
}

/** Accounts made on each day of the period (by the day of `created_at`), every day present, with their sum. */
export function signupsBetween(db: Db, from: string, to: string): { total: number; series: SignupPoint[] } {
  const rows = db
    .prepare(
      `SELECT substr(created_at, 1, 10) AS day, COUNT(*) AS count FROM users
       WHERE created_at >= ? AND created_at < date(?, '+1 day') AND deleted_at IS NULL GROUP BY day`,
    )
    .all(from, to) as { day: string; count: number }[];
  const counts = new Map(rows.map((row) => [row.day, row.count]));
  const series = daysBetween(from, to).map((date) => ({ date, count: counts.get(date) ?? 0 }));
  return { total: series.reduce((sum, point) => sum + point.count, 0), series };
}
