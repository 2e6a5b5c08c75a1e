import type { Db } from "../db/database.js";
import type { Schedule } from "../recurrence-schedule.js";

export interface RecurrenceRow extends Omit<Schedule, "week_days"> {
  id: number;
  card_id: number;
  card_type: "card" | "model";
  quantity: number;
  week_days: string;
  environment_id: number | null;
  pipeline_id: number | null;
  active: number;
  next_run_at: string | null;
  last_run_at: string | null;
  created_by: number | null;
  created_at: string;
  updated_at: string;
}

export interface RecurrenceWrite extends Schedule {
  card_id: number;
  card_type: "card" | "model";
  quantity: number;
  environment_id: number | null;
  pipeline_id: number | null;
  next_run_at: string | null;
  created_by: number;
  stamp: string;
}

export function recurrenceOfCard(db: Db, cardId: number): RecurrenceRow | undefined {
  return db.prepare("SELECT * FROM card_recurrences WHERE card_id = ?").get(cardId) as RecurrenceRow | undefined;
}

/** Writes a card's rule; a new rule replaces the old one and runs again. */
export function saveRecurrence(db: Db, r: RecurrenceWrite): void {
  db.prepare(
    `INSERT INTO card_recurrences (card_id, card_type, frequency, interval, quantity, time, week_days, mouth_day, weak_days, week_of_month,
       start_date, end_date, anchor_date, time_zone, environment_id, pipeline_id, active, next_run_at, created_by, created_at, updated_at)
     VALUES (@card_id, @card_type, @frequency, @interval, @quantity, @time, @week_days, @mouth_day, @weak_days, @week_of_month,
       @start_date, @end_date, @anchor_date, @time_zone, @environment_id, @pipeline_id, 1, @next_run_at, @created_by, @stamp, @stamp)
     ON CONFLICT (card_id) DO UPDATE SET card_type = excluded.card_type, frequency = excluded.frequency, interval = excluded.interval,
       quantity = excluded.quantity, time = excluded.time, week_days = excluded.week_days, mouth_day = excluded.mouth_day,
       weak_days = excluded.weak_days, week_of_month = excluded.week_of_month,
       start_date = excluded.start_date, end_date = excluded.end_date, anchor_date = excluded.anchor_date,
       time_zone = excluded.time_zone, environment_id = excluded.environment_id, pipeline_id = excluded.pipeline_id,
       active = 1, next_run_at = excluded.next_run_at, updated_at = excluded.updated_at`,
  ).run({ ...r, week_days: JSON.stringify(r.week_days) });
}

export function setRecurrenceActive(db: Db, cardId: number, active: boolean, nextRunAt: string | null, stamp: string): void {
  db.prepare("UPDATE card_recurrences SET active = ?, next_run_at = ?, updated_at = ? WHERE card_id = ?").run(active ? 1 : 0, nextRunAt, stamp, cardId);
}

export function deleteRecurrence(db: Db, cardId: number): void {
  db.prepare("DELETE FROM card_recurrences WHERE card_id = ?").run(cardId);
}

/** Active rules whose next run is due at `now` (UTC stamp), oldest first. */
export function dueRecurrences(db: Db, now: string): RecurrenceRow[] {
  return db
    .prepare("SELECT * FROM card_recurrences WHERE active = 1 AND next_run_at IS NOT NULL AND next_run_at <= ? ORDER BY next_run_at, id")
    .all(now) as RecurrenceRow[];
}

export function markRun(db: Db, id: number, ranAt: string, nextRunAt: string | null): void {
  db.prepare("UPDATE card_recurrences SET last_run_at = ?, next_run_at = ? WHERE id = ?").run(ranAt, nextRunAt, id);
}

export interface RecurringEntry {
  card_id: number;
  card_type: "card" | "model";
  /** The template a "model" rule belongs to, with the environment it is offered in. */
  model_id: number | null;
  model_environment_id: number | null;
}

/**
 * The live cards and task templates of a company that carry a rule, newest
 * rule first; `creatorId` narrows to one author. A template's rule lives on
 * the template's own card.
 */
export function recurringEntries(db: Db, enterpriseId: number, creatorId?: number): RecurringEntry[] {
  return db
    .prepare(
      `SELECT r.card_id, r.card_type, m.id AS model_id, m.environment_id AS model_environment_id
       FROM card_recurrences r JOIN cards c ON c.id = r.card_id LEFT JOIN card_models m ON m.card_id = r.card_id
       WHERE c.enterprise_id = ? AND c.deleted_at IS NULL AND (? IS NULL OR r.created_by = ?)
         AND (r.card_type = 'card' OR m.id IS NOT NULL)
       ORDER BY r.created_at DESC, r.id DESC`,
    )
    .all(enterpriseId, creatorId ?? null, creatorId ?? null) as RecurringEntry[];
}

/** The live cards a rule's card has created, newest first. */
export function instancesOf(db: Db, cardId: number): number[] {
  return db
    .prepare("SELECT id FROM cards WHERE recurrent_parent_id = ? AND deleted_at IS NULL ORDER BY created_at DESC, id DESC")
    .pluck()
    .all(cardId) as number[];
}

export const weekDaysOf = (row: RecurrenceRow): number[] => JSON.parse(row.week_days) as number[];

/** The rule as cards and templates carry it (`recurrent_info`). */
export function toWireRecurrence(row: RecurrenceRow) {
  return {
    type: {
      frequency: row.frequency,
      interval: row.interval,
      week_days: row.frequency === "weekly" ? weekDaysOf(row) : null,
      mouth_day: row.frequency === "monthly" && row.mouth_day !== null ? String(row.mouth_day) : null,
      weak_days: row.frequency === "monthly" ? row.weak_days : null,
      week_of_month: row.frequency === "monthly" ? row.week_of_month : null,
    },
    time: row.time,
    quantity: row.quantity,
    start_date: row.start_date,
    end_date: row.end_date,
    anchor_date: row.anchor_date,
    environment_id: row.environment_id,
    pipeline_id: row.pipeline_id,
    created_by: row.created_by,
    next_run_at: row.next_run_at,
  };
}
