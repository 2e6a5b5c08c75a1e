// Each demo account's own day: private tasks, meetings this week and tasks due
// today on the marketing board, and a recurring task of their own, so the inbox,
// its sidebar views, the personal calendar and the home page show real data.
import type { Db } from "./database.js";
import { addSeconds, formatDate } from "../dates.js";
import { pipelinesOf } from "../models/boards.js";
import { environmentByUuid } from "../models/environments.js";
import { insertCard, insertPivot, markPrivate, nextSortInColumn, setResponsables } from "../models/card-writes.js";
import { saveRecurrence } from "../models/recurrences.js";
import { dayIn, nextRunAfter, type Schedule } from "../recurrence-schedule.js";

const DAY = 86_400;
const ZONE = "America/Sao_Paulo";

/** Days from today at a time of day ("HH:mm"; "00:00" is a date without time), UTC like every stored moment. */
function dueAt(now: Date, days: number, time: string): string {
  const day = formatDate(addSeconds(now, days * DAY)).slice(0, 10);
  return `${day} ${time}:00`;
}

type Person = "owner" | "manager" | "member";

const PRIVATE_TASKS: [title: string, priority: string | null, days: number | null, time: string, done: boolean][] = [
  ["Renovar o passaporte", "Média", 3, "00:00", false],
  ["Ligar para o contador", "Alta", 0, "16:00", false],
  ["Ler o relatório do trimestre", null, null, "00:00", false],
  ["Comprar o presente da Júlia", "Urgente", -1, "00:00", false],
  ["Organizar as notas da reunião", null, -2, "00:00", true],
];

const BOARD_TASKS: [title: string, priority: string | null, days: number, time: string][] = [
  ["Reunião de planejamento semanal", "Alta", 0, "10:00"],
  ["Alinhamento com o cliente A", "Urgente", 1, "14:30"],
  ["Revisão da sprint", "Média", 2, "15:00"],
  ["Enviar o resumo do dia", null, 0, "00:00"],
];

export function writeMyTasksSeed(db: Db, now: Date, enterpriseId: number, users: Record<Person, number>, boardUuid: string): void {
  const stamp = formatDate(addSeconds(now, -50 * DAY));
  const done = formatDate(addSeconds(now, -DAY));
  const environment = environmentByUuid(db, boardUuid)!;
  const [backlog, doing] = pipelinesOf(db, environment.id);
  let n = 0;
  const uuid = () => `3c4d5e6f-9140-4c00-8c00-${String((n += 1)).padStart(12, "0")}`;
  const card = (userId: number, title: string, priority: string | null, due: string | null) => {
    const id = insertCard(db, { uuid: uuid(), enterpriseId, userId, title, description: "", annotation: null, priority, dueDate: due, date: due?.slice(0, 10) ?? null, parentCardId: null, checklist: 0, sort: 0, stamp });
    setResponsables(db, id, [userId]);
    return id;
  };
  for (const person of ["owner", "manager", "member"] as const) {
    const userId = users[person];
    for (const [title, priority, days, time, isDone] of PRIVATE_TASKS) {
      const id = card(userId, title, priority, days === null ? null : dueAt(now, days, time));
      markPrivate(db, id);
      if (isDone) db.prepare("UPDATE cards SET date_conclusion = ?, status_changed_at = ? WHERE id = ?").run(done, done, id);
    }
    BOARD_TASKS.forEach(([title, priority, days, time], i) => {
      const id = card(userId, title, priority, dueAt(now, days, time));
      const column = i === 2 ? doing! : backlog!;
      insertPivot(db, { cardId: id, pipelineId: column.id, environmentId: environment.id, sort: nextSortInColumn(db, column.id), home: true });
      if (i === 2) db.prepare("UPDATE cards SET progress = ?, status_changed_at = ? WHERE id = ?").run(done, done, id);
    });
    // a recurring task of their own: the support inbox, every weekday morning
    const recurring = card(userId, "Conferir a caixa de entrada do suporte", "Média", null);
    insertPivot(db, { cardId: recurring, pipelineId: backlog!.id, environmentId: environment.id, sort: nextSortInColumn(db, backlog!.id), home: true });
    const schedule: Schedule = { frequency: "weekly", interval: 1, time: "08:30", week_days: [1, 2, 3, 4, 5], mouth_day: null, weak_days: null, week_of_month: null, start_date: null, end_date: null, anchor_date: dayIn(now, ZONE), time_zone: ZONE };
    const next = nextRunAfter(schedule, now);
    saveRecurrence(db, { ...schedule, card_id: recurring, card_type: "card", quantity: 1, environment_id: environment.id, pipeline_id: backlog!.id, next_run_at: next ? formatDate(next) : null, created_by: userId, stamp });
  }
}
