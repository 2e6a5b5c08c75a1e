import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { environmentOfRequest, inputReaderOf, membershipOfRequest, type EnvironmentLocator } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { badRequest, notFound } from "../errors.js";
import { calendarCardIds, chartCounts } from "../models/calendar-cards.js";
import { cardAnswer } from "../models/card-answers.js";
import { pipelineById } from "../models/boards.js";
import { wire } from "../wire.js";
import { scopeEnvironment } from "./board-reads.js";
import { cardFilterOf } from "./card-filter-query.js";

const day = wire.day("Use aaaa-mm-dd.");
const commaList = wire.text(2000);

// The card filter in its flat form, as the calendar and the charts send it.
const filterFields = {
  responsible: commaList.optional(),
  priority: commaList.optional(),
  status: commaList.optional(),
  tags: commaList.optional(),
  created_by: commaList.optional(),
  no_tags: wire.int().min(0).max(1).optional(),
  created_from: day.optional(),
  created_to: day.optional(),
  conclusion_from: day.optional(),
  conclusion_to: day.optional(),
};

const PerDayQuery = z.object({
  type: z.literal("due_date").optional(),
  search: wire.text(255).optional(),
  // the due range
  from: day.optional(),
  to: day.optional(),
  ...filterFields,
});

const GraphicQuery = z.object({
  ...filterFields,
  duedate_from: day.optional(),
  duedate_to: day.optional(),
  environment_id: wire.id(),
  enterprise_id: wire.id().optional(),
  from: day.optional(),
  to: day.optional(),
  days: wire.int().min(1).max(3650).optional(),
});

const queryEnvironment: EnvironmentLocator = (request) => [(request.query as z.infer<typeof GraphicQuery>).environment_id];

const DAY_MS = 86_400_000;
const dayOf = (date: Date) => formatDate(date).slice(0, 10);

/** Reads of the calendar and the charts of an environment. */
export const calendarRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  // The environment's cards placed on their due days, in the calendar's range and filters.
  app.get<{ Querystring: z.infer<typeof PerDayQuery> }>(
    "/card/per-day",
    { config: { access: { environment: "view", from: scopeEnvironment }, query: PerDayQuery } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      const filter = cardFilterOf(request.query, "flat", { duedate_from: "from", duedate_to: "to" });
      // the calendar's hover card names the environment and the column (the environment's field is spelled so on the wire)
      const environemnt = { id: environment.id, uuid: environment.uuid, name: environment.name, color: environment.color, photo: environment.photo };
      const reader = inputReaderOf(request);
      const data = calendarCardIds(db, environment.id, filter).flatMap((id) => {
        const card = cardAnswer(db, id, reader);
        if (!card?.due_date) return [];
        const pivot = card.card_pivots.find((p) => p.environment_id === environment.id);
        const pipeline_name = pivot ? (pipelineById(db, pivot.pipeline_id)?.name ?? null) : null;
        return [{ type: "due_date", calendar_date: card.due_date.slice(0, 10), id: card.id, title: card.title, card: { ...card, environemnt, pipeline_name } }];
      });
      return { data };
    },
  );

  // The charts' counts of an environment's cards created in a period, narrowed by the view's filter.
  app.get<{ Querystring: z.infer<typeof GraphicQuery> }>(
    "/card/graphic",
    { config: { access: { environment: "view", from: queryEnvironment }, query: GraphicQuery } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      const q = request.query;
      // The company named in the query must be the one the scope header was checked against.
      if (q.enterprise_id !== undefined && q.enterprise_id !== membershipOfRequest(request).enterprise.id) throw notFound("Ambiente não encontrado.");
      const now = clock.now();
      const today = dayOf(now);
      const period =
        q.from && q.to ? { from: q.from, to: q.to } : { from: dayOf(new Date(now.getTime() - (q.days ?? 7) * DAY_MS)), to: today };
      if (period.from > period.to) throw badRequest("O início do período vem depois do fim.");
      // the period is the creation range; the view's filter narrows the cards inside it
      const counts = chartCounts(db, environment.id, period, cardFilterOf(q, "flat"));
      const since = (days: number) => counts.createdSince(dayOf(new Date(now.getTime() - days * DAY_MS)));
      const people = new Map<number, { id: number; name: string; leads: number }>();
      for (const row of counts.load) {
        for (const m of row.members) {
          const person = people.get(m.id) ?? { id: m.id, name: m.name, leads: 0 };
          person.leads += m.total_tasks;
          people.set(m.id, person);
        }
      }
      return {
        graphic: {
          total_leads: counts.total,
          total_leads_7days: since(7),
          total_leads_15days: since(15),
          total_leads_30days: since(30),
          total_leads_column_graphic: counts.columns,
          combined_graphic: counts.load,
          total_members_graphic: [...people.values()],
        },
      };
    },
  );
};
