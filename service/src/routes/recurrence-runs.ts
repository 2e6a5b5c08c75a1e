import type { FastifyInstance } from "fastify";
import { environmentRoleFor, reaches } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { startDueRunner } from "../due-runner.js";
import { environmentById } from "../models/boards.js";
import { cardModelOfCard } from "../models/card-models.js";
import { environmentsOfCardTree } from "../models/card-writes.js";
import { cardById } from "../models/cards.js";
import { dueRecurrences, markRun, weekDaysOf, type RecurrenceRow } from "../models/recurrences.js";
import { nextRunAfter, type Schedule } from "../recurrence-schedule.js";
import { announceCreated, columnFor, createFromPattern, isLiveEnvironment } from "./card-copies.js";

/** How often the service looks for due rules on its own. */
const TICK_MS = 20_000;

export const scheduleOf = (row: RecurrenceRow): Schedule => ({ ...row, week_days: weekDaysOf(row) });

/** Where a rule's cards go: its environment, else its template's, else the card's own board; none for a private task. */
function destinationOf(app: FastifyInstance, rule: RecurrenceRow): { environmentId: number; pipelineId: number } | null {
  const { db } = app.services;
  const environmentId = rule.environment_id ?? cardModelOfCard(db, rule.card_id)?.environment_id ?? environmentsOfCardTree(db, rule.card_id)[0] ?? null;
  if (!isLiveEnvironment(app, environmentId)) return null;
  const pipelineId = columnFor(app, environmentId, rule.pipeline_id);
  return pipelineId === null ? null : { environmentId, pipelineId };
}

/**
 * One run of a rule: `quantity` copies of its card in its column, made by
 * the rule's author. A rule whose author can no longer write there, or whose
 * destination is gone, makes nothing this time and keeps its schedule; a
 * rule whose card is gone stops. Answers the new cards.
 */
function runRule(app: FastifyInstance, rule: RecurrenceRow, now: Date): { enterpriseId: number; cardIds: number[] } {
  const { db } = app.services;
  const stamp = formatDate(now);
  const source = cardById(db, rule.card_id);
  const next = nextRunAfter(scheduleOf(rule), now);
  if (!source || source.deleted_at) {
    markRun(db, rule.id, stamp, null);
    return { enterpriseId: 0, cardIds: [] };
  }
  const authorId = rule.created_by ?? source.user_id;
  const destination = destinationOf(app, rule);
  const isPrivate = source.private === 1 && rule.card_type === "card" && environmentsOfCardTree(db, source.id).length === 0;
  const environment = destination ? environmentById(db, destination.environmentId) : undefined;
  const allowed = isPrivate
    ? source.user_id === authorId
    : environment !== undefined && reaches(environmentRoleFor(db, environment, authorId), "edit");
  const cardIds: number[] = [];
  if (allowed) {
    for (let i = 0; i < rule.quantity; i += 1) {
      const { cardId } = createFromPattern(
        app,
        source.id,
        {
          enterpriseId: source.enterprise_id,
          userId: authorId,
          stamp,
          environmentId: destination?.environmentId ?? null,
          recurrentParentId: source.id,
          private: isPrivate,
        },
        isPrivate ? null : destination,
      );
      cardIds.push(cardId);
    }
  }
  markRun(db, rule.id, stamp, next ? formatDate(next) : null);
  return { enterpriseId: source.enterprise_id, cardIds };
}

/**
 * Runs every rule that is due on the service's clock. A rule behind by
 * several runs (the service was down, the test clock jumped) runs once and
 * goes on from now, so nobody finds a flood of copies.
 */
export function runDueRecurrences(app: FastifyInstance): number {
  const { db, clock } = app.services;
  const now = clock.now();
  let created = 0;
  for (const rule of dueRecurrences(db, formatDate(now))) {
    const run = db.transaction(() => runRule(app, rule, now))();
    announceCreated(app, run.enterpriseId, run.cardIds);
    created += run.cardIds.length;
  }
  return created;
}

/** Runs due rules every little while and whenever test mode moves the clock. */
export function startRecurrenceRunner(app: FastifyInstance): () => void {
  return startDueRunner(app, "recurrence", () => runDueRecurrences(app), TICK_MS);
}
