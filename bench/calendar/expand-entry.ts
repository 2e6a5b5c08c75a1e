// Runs inside Chromium: the calendar's recurrence walk over many rules.
import { parseRecurrenceInfo } from "../../page/cards/recurrence/recurrence-rule";
import { expandRecurrence } from "../../page/board/calendar/expand-recurrence";

export function expandMany(raw: unknown[], from: string, to: string, repeats: number) {
  const rules = raw.map((r) => parseRecurrenceInfo(r)!);
  const start = new Date(`${from}T00:00`);
  const end = new Date(`${to}T00:00`);
  const now = new Date(start.getTime() - 86_400_000);
  const times: number[] = [];
  let days = 0;
  for (let i = 0; i < repeats; i += 1) {
    const t0 = performance.now();
    days = 0;
    for (const rule of rules) days += expandRecurrence(rule, start, end, now).length;
    times.push(performance.now() - t0);
  }
  return { times, days };
}
