// The overview's figures: the conversion rate and the chart's points.
import type { FormStats } from "./form-records";

/** Submissions per view in percent with one decimal ("37.5"); "0" without views. */
export function conversionRate({ total_cards, total_pings }: Pick<FormStats, "total_cards" | "total_pings">): string {
  return total_pings > 0 ? ((total_cards / total_pings) * 100).toFixed(1) : "0";
}

export interface ChartPoint {
  day: string;
  count: number;
}

/**
 * The points in calendar order. Keys carry no year: each is read as the
 * latest date with that day and month not after today, so within the 30
 * days ending today December comes before January.
 */
export function chartPoints(leads: Record<string, number> | null | undefined, today: Date = new Date()): ChartPoint[] {
  const end = Date.UTC(today.getFullYear(), today.getMonth(), today.getDate());
  const dated = Object.entries(leads ?? {}).flatMap(([day, count]) => {
    const [d, m] = day.split("/").map(Number);
    if (!d || !m || m > 12 || d > 31) return [];
    let at = Date.UTC(today.getFullYear(), m - 1, d);
    if (at > end) at = Date.UTC(today.getFullYear() - 1, m - 1, d);
    return [{ at, day, count }];
  });
  return dated.sort((a, b) => a.at - b.at).map(({ day, count }) => ({ day, count }));
}
