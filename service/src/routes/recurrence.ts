import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, cardRightsFor, environmentRoleFor, inputReaderOf, membershipOfRequest, pathId, reaches } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { badRequest, forbidden, notFound } from "../errors.js";
import { environmentById, pipelineById } from "../models/boards.js";
import { cardModelById, type CardModelRow } from "../models/card-models.js";
import { cardAnswer } from "../models/card-answers.js";
import { environmentsOfCardTree } from "../models/card-writes.js";
import { cardById, type CardRow } from "../models/cards.js";
import {
  deleteRecurrence,
  instancesOf,
  recurrenceOfCard,
  recurringEntries,
  saveRecurrence,
  setRecurrenceActive,
  toWireRecurrence,
} from "../models/recurrences.js";
import { dayIn, isTimeZone, nextRunAfter } from "../recurrence-schedule.js";
import { wire } from "../wire.js";
import { cardWithRight } from "./card-rights.js";
import { announceCard, logCard, nowStamp } from "./card-support.js";
import { canManageModel } from "./card-models.js";
import { announceModelOfCard } from "./card-model-events.js";
import { scheduleOf, startRecurrenceRunner } from "./recurrence-runs.js";

const day = wire.day();
const CardType = z.enum(["card", "model"]).default("card");

const Rule = z
  .object({
    card_type: CardType,
    card_id: wire.id().optional(),
    model_id: wire.id().optional(),
    frequency: z.enum(["daily", "weekly", "monthly", "yearly"], "Frequência inválida."),
    interval: wire.int().min(1, "O intervalo deve ser de pelo menos 1.").max(99, "O intervalo deve ser de no máximo 99.").default(1),
    quantity: wire.int().min(1, "A quantidade deve ser de 1 a 50.").max(50, "A quantidade deve ser de 1 a 50.").default(1),
    time: z.string().regex(/^([01]\d|2[0-3]):[0-5]\d$/, "Horário inválido: use HH:mm.").default("09:00"),
    week_days: z.array(wire.int().min(0).max(6)).max(7).optional(),
    // travels as text ("1" to "31")
    mouth_day: wire.int().min(1, "Dia do mês inválido.").max(31, "Dia do mês inválido.").optional(),
    // monthly without a day of the month: the first or last such weekday of each month
    weak_days: wire.int().min(0, "Dia da semana inválido.").max(6, "Dia da semana inválido.").nullish(),
    week_of_month: z.enum(["first", "last"], "Semana do mês inválida.").nullish(),
    start_date: day.nullish(),
    end_date: day.nullish(),
    environment_id: wire.id().nullish(),
    pipeline_id: wire.id().nullish(),
    time_zone: z.string().max(64).refine(isTimeZone, "Fuso horário desconhecido.").default("America/Sao_Paulo"),
  })
  .refine((r) => (r.card_type === "card" ? r.card_id : r.model_id) !== undefined, {
    message: "Informe o card ou o modelo.",
    path: ["card_id"],
  })
  .refine((r) => r.frequency !== "weekly" || (r.week_days ?? []).length > 0, { message: "Escolha ao menos um dia da semana.", path: ["week_days"] })
  .refine((r) => !r.start_date || !r.end_date || r.end_date >= r.start_date, { message: "O término não pode ser antes do início.", path: ["end_date"] });
type Rule = z.infer<typeof Rule>;

const Toggle = z.object({ recurrent: z.boolean("Informe recurrent."), card_type: CardType });
const Disable = z.object({ card_type: CardType });
const ListQuery = z.object({ creator_id: wire.id().optional() });

const member = { access: { company: "member" } } as const;

/**
 * The card a rule lives on, checked as a real service would: a card the
 * caller may edit, or a template of the caller's company that they may manage
 * (owners and managers, else its author) in an environment they may edit.
 */
function ruleTarget(request: FastifyRequest, type: "card" | "model", id: number): { card: CardRow; model?: CardModelRow } {
  if (type === "card") return { card: cardWithRight(request, id, "edit") };
  const { db } = request.server.services;
  const membership = membershipOfRequest(request);
  const model = cardModelById(db, id);
  if (!model || model.enterprise_id !== membership.enterprise.id) throw notFound("Modelo não encontrado.");
  const card = cardWithRight(request, model.card_id, "edit");
  if (!canManageModel(membership.role, model, authOf(request).user.id)) throw forbidden("Você não pode alterar este modelo.");
  return { card, model };
}

/** Where the copies go, checked: a live environment of the company the caller may edit, and a column of it. */
function destinationOf(request: FastifyRequest, rule: Rule, target: { card: CardRow; model?: CardModelRow }) {
  const { db } = request.server.services;
  const column = rule.pipeline_id ? pipelineById(db, rule.pipeline_id) : undefined;
  if (rule.pipeline_id && !column) throw notFound("Coluna não encontrada.");
  const environmentId = rule.environment_id ?? column?.environment_id ?? target.model?.environment_id ?? environmentsOfCardTree(db, target.card.id)[0] ?? null;
  if (environmentId === null) {
    // a private task repeats as private tasks, on no board
    if (target.card.private === 1) return { environmentId: null, pipelineId: null };
    throw badRequest("A tarefa precisa de ambiente e pipeline para ser recorrente.");
  }
  const environment = environmentById(db, environmentId);
  const { enterprise } = membershipOfRequest(request);
  if (!environment || environment.deleted_at || environment.enterprise_id !== enterprise.id) throw notFound("Ambiente não encontrado.");
  if (!reaches(environmentRoleFor(db, environment, authOf(request).user.id), "edit")) {
    throw forbidden("Você não tem permissão para criar tarefas neste ambiente.");
  }
  if (column && column.environment_id !== environmentId) throw badRequest("A coluna não pertence ao ambiente.");
  return { environmentId, pipelineId: column?.id ?? null };
}

export const recurrenceRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;
  let stop: (() => void) | undefined;
  app.addHook("onReady", async () => {
    stop = startRecurrenceRunner(app);
  });
  app.addHook("onClose", async () => stop?.());

  /** Answers a rule's card after a change, logged for the sync and told to its boards. */
  function changed(request: FastifyRequest, card: CardRow) {
    const seq = db.transaction(() => logCard(app, card, "update", authOf(request).user.id, ["recurrent"]))();
    announceCard(app, request, "card.updated", card.enterprise_id, card.id);
    announceModelOfCard(app, request, card.id);
    const answer = cardAnswer(db, card.id)!;
    return { data: { recurrent: answer.recurrent, recurrent_info: answer.recurrent_info, card: answer }, seq };
  }

  app.put<{ Body: Rule }>("/card/recurrent/config", { config: { ...member, body: Rule } }, async (request) => {
    const rule = request.body;
    const target = ruleTarget(request, rule.card_type, (rule.card_type === "card" ? rule.card_id : rule.model_id)!);
    const destination = destinationOf(request, rule, target);
    const now = clock.now();
    const schedule = {
      frequency: rule.frequency,
      interval: rule.interval,
      time: rule.time,
      week_days: rule.frequency === "weekly" ? [...new Set(rule.week_days)].sort((a, b) => a - b) : [],
      mouth_day: rule.frequency === "monthly" ? (rule.mouth_day ?? null) : null,
      weak_days: rule.frequency === "monthly" ? (rule.weak_days ?? null) : null,
      week_of_month: rule.frequency === "monthly" ? (rule.week_of_month ?? null) : null,
      start_date: rule.start_date ?? null,
      end_date: rule.end_date ?? null,
      anchor_date: dayIn(now, rule.time_zone),
      time_zone: rule.time_zone,
    };
    const next = nextRunAfter(schedule, now);
    saveRecurrence(db, {
      ...schedule,
      card_id: target.card.id,
      card_type: rule.card_type,
      quantity: rule.quantity,
      environment_id: destination.environmentId,
      pipeline_id: destination.pipelineId,
      next_run_at: next ? formatDate(next) : null,
      created_by: authOf(request).user.id,
      stamp: nowStamp(app),
    });
    return changed(request, target.card);
  });

  app.put<{ Params: { id: string }; Body: z.infer<typeof Toggle> }>(
    "/card/:id/recurrent/toggle",
    { config: { ...member, body: Toggle } },
    async (request) => {
      const { card } = ruleTarget(request, request.body.card_type, pathId(request));
      const rule = recurrenceOfCard(db, card.id);
      if (!rule) throw notFound("Recorrência não encontrada.");
      // resuming runs from now on, never the runs missed while paused
      const next = request.body.recurrent ? nextRunAfter(scheduleOf(rule), clock.now()) : null;
      setRecurrenceActive(db, card.id, request.body.recurrent, next ? formatDate(next) : null, nowStamp(app));
      return changed(request, card);
    },
  );

  app.put<{ Params: { id: string }; Body: z.infer<typeof Disable> }>(
    "/card/:id/recurrent/disable",
    { config: { ...member, body: Disable } },
    async (request) => {
      const { card } = ruleTarget(request, request.body.card_type, pathId(request));
      deleteRecurrence(db, card.id);
      return changed(request, card);
    },
  );

  // The company's recurring cards and templates the caller may see, each
  // under the id its rule is changed by: a card's own, a template's.
  app.get<{ Querystring: z.infer<typeof ListQuery> }>("/card/recurrent/list", { config: { ...member, query: ListQuery } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const { user } = authOf(request);
    const reader = inputReaderOf(request);
    const all = recurringEntries(db, enterprise.id, request.query.creator_id).flatMap((entry): Record<string, unknown>[] => {
      if (entry.card_type === "card") {
        if (!cardRightsFor(db, cardById(db, entry.card_id)!, user.id)?.view) return [];
        return [{ ...cardAnswer(db, entry.card_id, reader)!, type: "card" }];
      }
      // a template is seen by whoever sees the environment offering it
      const environment = environmentById(db, entry.model_environment_id!);
      if (!environment || !reaches(environmentRoleFor(db, environment, user.id), "view")) return [];
      const answer = cardAnswer(db, entry.card_id, reader)!;
      return [{ ...answer, id: entry.model_id!, card_id: answer.id, type: "model", environment_id: environment.id, environment: { id: environment.id, name: environment.name } }];
    });
    return { data: { all } };
  });

  app.get<{ Params: { id: string } }>("/card/:id/recurrent/instances", { config: member }, async (request) => {
    const card = cardWithRight(request, pathId(request), "view");
    const { user } = authOf(request);
    const rule = recurrenceOfCard(db, card.id);
    const visible = instancesOf(db, card.id).filter((id) => cardRightsFor(db, cardById(db, id)!, user.id)?.view);
    const reader = inputReaderOf(request);
    return { data: visible.map((id) => cardAnswer(db, id, reader)), recurrent_info: rule ? toWireRecurrence(rule) : null };
  });
};
