import type { Db } from "./database.js";
import { formatDate } from "../dates.js";
import { pipelinesOf } from "../models/boards.js";
import { environmentByUuid } from "../models/environments.js";
import { insertCardModel, setDefaultCardModel, cardModelById } from "../models/card-models.js";
import { insertCard, setResponsables } from "../models/card-writes.js";
import { saveRecurrence } from "../models/recurrences.js";
import { dayIn, nextRunAfter, type Schedule } from "../recurrence-schedule.js";

/** A recurring task of the product board and the product board's task templates (cards on no board). */
export const RECURRENCE_DEMO = {
  /** A task of the product backlog that repeats every Monday. */
  recurringTask: { title: "Relatório semanal por e-mail" },
  templates: {
    bug: { uuid: "3c4d5e6f-9102-4c00-8c00-000000009102", name: "Relato de bug" },
    closing: { uuid: "3c4d5e6f-9103-4c00-8c00-000000009103", name: "Fechamento do mês" },
  },
} as const;

const ZONE = "America/Sao_Paulo";

export function writeRecurrenceSeed(
  db: Db,
  now: Date,
  enterpriseId: number,
  users: { owner: number; manager: number; member: number },
  productUuid: string,
): void {
  const stamp = formatDate(now);
  const environment = environmentByUuid(db, productUuid)!;
  const product = { environmentId: environment.id, backlogId: pipelinesOf(db, environment.id)[0]!.id };
  let item = 0;
  const itemUuid = () => `3c4d5e6f-9110-4c00-8c00-${String((item += 1)).padStart(12, "0")}`;
  const card = (uuid: string, title: string, description: string, userId: number, parentCardId: number | null = null, checklist = 0, sort = 0) => {
    const id = insertCard(db, {
      uuid,
      enterpriseId,
      userId,
      title,
      description,
      annotation: null,
      priority: parentCardId ? null : "Média",
      dueDate: null,
      date: null,
      parentCardId,
      checklist,
      sort,
      stamp,
    });
    if (!parentCardId) setResponsables(db, id, [userId]);
    return id;
  };
  const repeat = (cardId: number, cardType: "card" | "model", rule: Omit<Schedule, "anchor_date" | "time_zone" | "start_date" | "end_date">, userId: number) => {
    const schedule: Schedule = { ...rule, start_date: null, end_date: null, anchor_date: dayIn(now, ZONE), time_zone: ZONE };
    const next = nextRunAfter(schedule, now);
    saveRecurrence(db, {
      ...schedule,
      card_id: cardId,
      card_type: cardType,
      quantity: 1,
      environment_id: product.environmentId,
      pipeline_id: product.backlogId,
      next_run_at: next ? formatDate(next) : null,
      created_by: userId,
      stamp,
    });
  };

  const weekly = db
    .prepare("SELECT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? AND c.title = ?")
    .pluck()
    .get(product.environmentId, RECURRENCE_DEMO.recurringTask.title) as number;
  repeat(weekly, "card", { frequency: "weekly", interval: 1, time: "09:00", week_days: [1], mouth_day: null, weak_days: null, week_of_month: null }, users.owner);

  // Templates are cards on no board.
  const bug = card(RECURRENCE_DEMO.templates.bug.uuid, RECURRENCE_DEMO.templates.bug.name, "O que aconteceu, onde e com quem.", users.owner);
  ["Passos para reproduzir", "Comportamento esperado", "Capturas de tela"].forEach((text, i) => card(itemUuid(), text, "", users.owner, bug, 1, i));
  const bugModel = insertCardModel(db, { enterpriseId, environmentId: product.environmentId, cardId: bug, name: RECURRENCE_DEMO.templates.bug.name, icon: "bug", createdBy: users.owner, stamp });
  setDefaultCardModel(db, cardModelById(db, bugModel)!, stamp);

  const closing = card(RECURRENCE_DEMO.templates.closing.uuid, RECURRENCE_DEMO.templates.closing.name, "Conferir entregas do mês e atualizar o relatório.", users.manager);
  ["Conferir entregas", "Atualizar relatório"].forEach((text, i) => card(itemUuid(), text, "", users.manager, closing, 0, i));
  insertCardModel(db, { enterpriseId, environmentId: product.environmentId, cardId: closing, name: RECURRENCE_DEMO.templates.closing.name, icon: "calendar", createdBy: users.manager, stamp });
  // on the 31st, so shorter months close on their last day
  repeat(closing, "model", { frequency: "monthly", interval: 1, time: "18:00", week_days: [], mouth_day: 31, weak_days: null, week_of_month: null }, users.manager);
}
