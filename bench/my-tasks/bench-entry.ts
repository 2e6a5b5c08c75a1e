// Runs inside Chromium: (a) a select-all change drawn on every cached page of
// the inbox at once, (b) the personal calendar's month entries: 1,000 tasks
// and the occurrences of 200 recurring rules, under "Meus calendários".
import { QueryClient } from "@tanstack/query-core";
import { capPerDay } from "../../page/board/calendar/calendar-events";
import { expandRecurrence } from "../../page/board/calendar/expand-recurrence";
import { parseRecurrenceInfo } from "../../page/cards/recurrence/recurrence-rule";
import { parseGlobalEvents, personalProjections, serverEntries } from "../../page/my-tasks/calendar/global-events";
import { parseInboxPage } from "../../page/my-tasks/inbox/inbox-api";
import { changeInboxData, patchEntry, type InboxData } from "../../page/my-tasks/inbox/inbox-cache";

function inboxData(pages: number, perPage: number): InboxData {
  return {
    pageParams: Array.from({ length: pages }, (_, p) => p + 1),
    pages: Array.from({ length: pages }, (_, p) =>
      parseInboxPage({
        tasks: {
          current_page: p + 1,
          next_page_url: null,
          data: Array.from({ length: perPage }, (_, i) => {
            const id = p * perPage + i + 1;
            return { card_id: id, card: { id, uuid: `u-${id}`, title: `Tarefa ${id}`, priority: null }, path: "Produto / Backlog", due_date: "2024-05-01 10:00:00", priority: null };
          }),
        },
      }),
    ),
  };
}

/** Each run: a fresh cache of one list of `pages` pages, every row patched, the lists written back. */
export function selectAllPatch(pages: number, perPage: number, repeats: number) {
  const times: number[] = [];
  const ids = new Set(Array.from({ length: pages * perPage }, (_, i) => i + 1));
  for (let i = 0; i < repeats; i += 1) {
    const client = new QueryClient();
    client.setQueryData(["inbox", 1, "a"], inboxData(pages, perPage));
    const t0 = performance.now();
    for (const [key, data] of client.getQueriesData<InboxData>({ queryKey: ["inbox"] })) {
      client.setQueryData(key, changeInboxData(data, ids, patchEntry({ priority: "Alta" })));
    }
    times.push(performance.now() - t0);
  }
  return { times };
}

export function personalMonth(tasks: number, rules: number, repeats: number) {
  const events = parseGlobalEvents({
    events: Array.from({ length: tasks }, (_, i) => {
      const day = String(1 + (i % 30)).padStart(2, "0");
      const time = i % 3 === 0 ? "00:00:00" : `${String(8 + (i % 10)).padStart(2, "0")}:30:00`;
      return { id: i + 1, uuid: `u-${i}`, title: `Tarefa ${i}`, due_date: `2024-05-${day} ${time}`, date: `2024-05-${day}`, private: i % 7 === 0 ? 1 : 0, location: { environment_id: 1 + (i % 5), environment_color: "#2563eb" } };
    }),
  });
  const frequencies = ["daily", "weekly", "monthly"] as const;
  const items = Array.from({ length: rules }, (_, i) => ({
    id: 10_000 + i,
    uuid: `r-${i}`,
    title: `Rotina ${i}`,
    recurrent: true,
    private: i % 9 === 0 ? 1 : 0,
    type: "card",
    recurrent_info: {
      ...parseRecurrenceInfo({ type: { frequency: frequencies[i % 3], interval: 1, week_days: [1, 3, 5], mouth_day: String(1 + (i % 28)) }, time: "09:00", anchor_date: "2024-01-01", environment_id: 1 + (i % 5) })!,
      environment_id: 1 + (i % 5),
    },
  }));
  const visibility = { privateDisabled: false, disabledEnvIds: ["5"], removedEnvIds: [] };
  const times: number[] = [];
  let shown = 0;
  for (let i = 0; i < repeats; i += 1) {
    const t0 = performance.now();
    const own = serverEntries(events, visibility, "", "Sem título");
    const projected = personalProjections({
      items: items as never,
      visibility,
      chosen: [],
      search: "",
      untitled: "Sem título",
      range: { start: new Date(2024, 3, 28), end: new Date(2024, 5, 8) },
      environmentOf: (id) => ({ id, color: "#db2777" }),
      expand: (rule, start, end) => expandRecurrence(rule as never, start, end),
    });
    shown = capPerDay([...own, ...projected], 4, (n) => `+${n}`).length;
    times.push(performance.now() - t0);
  }
  return { times, shown };
}

(window as unknown as { VornBench: unknown }).VornBench = { selectAllPatch, personalMonth };
