// Runs inside Chromium: the inbox's rows rebuilt from every loaded page, as
// each change of the list (a new page, a search) does.
import { parseInboxPage } from "../../page/my-tasks/inbox/inbox-api";
import { inboxRows } from "../../page/my-tasks/inbox/inbox-rows";

const WORDS = ["relatório", "mensal", "revisar", "contrato", "planejar", "entrega", "cliente", "semanal"];

/** Pages of entries as the service answers them; every tenth entry repeats a card of the page before. */
function answers(pages: number, perPage: number) {
  return Array.from({ length: pages }, (_, p) =>
    parseInboxPage({
      tasks: {
        current_page: p + 1,
        next_page_url: p + 1 < pages ? `/api/card/inbox-subtask?page=${p + 2}` : null,
        data: Array.from({ length: perPage }, (_, i) => {
          const id = i % 10 === 9 && p > 0 ? (p - 1) * perPage + i - 1 : p * perPage + i;
          const title = `${WORDS[id % WORDS.length]} ${WORDS[(id * 3 + 1) % WORDS.length]} tarefa ${id}`;
          return {
            card_id: id,
            card: { id, uuid: `uuid-${id}`, title, priority: "Alta", responsable: [{ id: 1 }], card_pivots: [{ environment_id: 1 + (id % 3) }] },
            path: "Produto / A fazer",
            due_date: "2024-05-01 10:00:00",
          };
        }),
      },
    }),
  );
}

export function rebuild(pages: number, perPage: number, search: string, repeats: number) {
  const loaded = answers(pages, perPage);
  const times: number[] = [];
  let rows = 0;
  for (let i = 0; i < repeats; i += 1) {
    const t0 = performance.now();
    rows = inboxRows(loaded, search).length;
    times.push(performance.now() - t0);
  }
  return { times, rows };
}
