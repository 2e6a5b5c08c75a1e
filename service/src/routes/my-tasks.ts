// The caller's personal views beyond the inbox: the calendar of their tasks
// across the company and the home dashboard, both read through the inbox's
// own selection of the caller's tasks.
import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { notFound } from "../errors.js";
import { environmentById, pipelineById } from "../models/boards.js";
import { unreadChatMessages } from "../models/chats.js";
import { pivotsOfCard, type CardRow } from "../models/cards.js";
import { wire } from "../wire.js";
import { inboxFilterFields, selectInbox, type SelectedTask } from "./inbox-selection.js";

const CalendarQuery = z.object({
  ...inboxFilterFields,
  start_date: wire.day(),
  end_date: wire.day(),
});

const DashboardQuery = z.object({
  enterprise_uuid: wire.uuid(),
  user_id: wire.id().optional(),
});

const DAY_MS = 86_400_000;
const PRIORITY_RANK: Record<string, number> = { Urgente: 0, Alta: 1 };
const isOpen = (card: CardRow) => card.date_conclusion === null || card.date_conclusion === "";
const hasTime = (due: string | null): due is string => due !== null && due.length >= 19 && due.slice(11, 19) !== "00:00:00";

/** The card's home environment and column: its default link, else its first. */
function homeOf(request: FastifyRequest, card: CardRow) {
  const { db } = request.server.services;
  const pivots = pivotsOfCard(db, card.id);
  const pivot = pivots.find((p) => p.default_environment === 1) ?? pivots[0];
  const environment = pivot ? environmentById(db, pivot.environment_id) : undefined;
  const pipeline = pivot ? pipelineById(db, pivot.pipeline_id) : undefined;
  return { environment: environment && !environment.deleted_at ? environment : undefined, pipeline };
}

function calendarEvent(request: FastifyRequest, { card, tree }: SelectedTask) {
  const { environment, pipeline } = homeOf(request, card);
  return {
    // the numeric id is what a due-date change sends; the uuid is what opens the task
    id: card.id,
    uuid: card.uuid,
    title: card.title,
    due_date: card.due_date ?? "",
    date: (card.due_date ?? "").slice(0, 10),
    created_at: card.created_at,
    priority: card.priority,
    private: tree.length === 0 ? 1 : 0,
    date_conclusion: card.date_conclusion,
    location: {
      environment_id: tree.length === 0 ? null : (environment?.id ?? null),
      environment_name: tree.length === 0 ? null : (environment?.name ?? null),
      environment_color: tree.length === 0 ? null : (environment?.color ?? null),
      environment_photo: tree.length === 0 ? null : (environment?.photo ?? null),
      pipeline_name: pipeline?.name ?? null,
    },
  };
}

function dashboardTask(request: FastifyRequest, { card, tree }: SelectedTask, now: string) {
  const { environment, pipeline } = homeOf(request, card);
  const open = isOpen(card);
  return {
    id: card.id,
    uuid: card.uuid,
    title: card.title,
    due_date: card.due_date,
    is_overdue: open && card.due_date !== null && card.due_date !== "" && card.due_date < now,
    priority: card.priority,
    progress: card.progress,
    date_conclusion: card.date_conclusion,
    pipeline: pipeline ? { id: pipeline.id, name: pipeline.name } : null,
    updated_at: card.updated_at,
    is_private: tree.length === 0,
    environment: tree.length === 0 || !environment ? null : { id: environment.id, name: environment.name },
  };
}

/** Monday 00:00 of the week holding `day` ("yyyy-MM-dd"), UTC like every stored moment. */
function weekStart(day: string): Date {
  const date = new Date(`${day}T00:00:00Z`);
  const back = (date.getUTCDay() + 6) % 7;
  return new Date(date.getTime() - back * DAY_MS);
}

export const myTaskRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  // The caller's tasks due in the shown range, under the calendar's filters (the inbox's, tags included).
  app.get<{ Querystring: z.infer<typeof CalendarQuery> }>("/card/calendar/global", { config: { access: { company: "member" }, query: CalendarQuery } }, async (request) => {
    const { start_date, end_date, ...filters } = request.query;
    const selection = selectInbox(request, { ...filters, completed: "all", filter_by: "all", order: "", column: "" }, { dueRange: { from: `${start_date} 00:00:00`, to: `${end_date} 00:00:00` } });
    return { events: selection.rows.map((task) => calendarEvent(request, task)), my_calendar_style: null };
  });

  // The home page's summary of the caller's day; its rules are in service/README.md.
  app.get<{ Querystring: z.infer<typeof DashboardQuery> }>(
    "/dashboard/info",
    { config: { access: { company: "member", from: (request) => (request.query as z.infer<typeof DashboardQuery>).enterprise_uuid }, query: DashboardQuery } },
    async (request) => {
      const { user } = authOf(request);
      if (request.query.user_id !== undefined && request.query.user_id !== user.id) throw notFound("Painel não encontrado.");
      const { enterprise } = membershipOfRequest(request);
      const selection = selectInbox(request, { completed: "all", filter_by: "all" });
      const now = selection.now;
      const today = now.slice(0, 10);
      const monday = weekStart(today);
      const weekFrom = formatDate(monday);
      const weekTo = formatDate(new Date(monday.getTime() + 7 * DAY_MS));
      const open = selection.rows.filter(({ card }) => isOpen(card));
      const byDue = (a: SelectedTask, b: SelectedTask) => (a.card.due_date ?? "9999").localeCompare(b.card.due_date ?? "9999") || a.card.id - b.card.id;
      const meets = open.filter(({ card }) => hasTime(card.due_date) && card.due_date >= weekFrom && card.due_date < weekTo).sort(byDue);
      const agenda = selection.rows.filter(({ card }) => card.due_date?.slice(0, 10) === today).sort(byDue);
      const priorities = open
        .filter(({ card }) => card.priority !== null && card.priority in PRIORITY_RANK)
        .sort((a, b) => PRIORITY_RANK[a.card.priority!]! - PRIORITY_RANK[b.card.priority!]! || byDue(a, b))
        .slice(0, 10);
      const task = (t: SelectedTask) => dashboardTask(request, t, now);
      return {
        data: {
          pending_cards: open.filter(({ card }) => !card.progress).length,
          progress_cards: open.filter(({ card }) => Boolean(card.progress)).length,
          meets: meets.map(task),
          agenda: agenda.map(task),
          priorities: priorities.map(task),
          unread_messages: unreadChatMessages(db, enterprise.id, user.id),
          my_tasks_style: null,
        },
      };
    },
  );
};
