import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentRoleFor } from "../auth/access.js";
import { forbidden } from "../errors.js";
import { pipelinesOf } from "../models/boards.js";
import { agentsOfConversations, conversationFactsOf, leadsOf, responsiblesOfCards, type WpLeadRow } from "../models/whatsapp-settings.js";
import { seesWpContact } from "../models/whatsapp-visibility.js";
import type { WpNumberRow } from "../models/whatsapp.js";
import { environmentById } from "../models/boards.js";
import { wire } from "../wire.js";
import { companyNumberOfPath } from "./whatsapp-numbers.js";

const LeadQuery = z.object({
  page: wire.int().min(1).default(1),
  per_page: wire.int().min(1).max(100).default(30),
  search: wire.text(120).default(""),
  pipeline_id: wire.id().optional(),
  status: z.enum(["pending", "in_progress", "done"]).optional(),
  responsible_id: wire.id().optional(),
  last_message_from: wire.day().optional(),
  last_message_to: wire.day().optional(),
  created_from: wire.day().optional(),
  created_to: wire.day().optional(),
  trashed: z.enum(["without", "only", "with"]).optional(),
});
type LeadQuery = z.infer<typeof LeadQuery>;
const ReportQuery = z.object({ days: z.coerce.number().pipe(z.union([z.literal(7), z.literal(15), z.literal(30), z.literal(90)])).default(30) });

const member = { company: "member" } as const;

/**
 * The path's number, read in the environment the X-Environment-Id header
 * names: it must be the number's own, and the caller must see it.
 */
function numberInScope(request: FastifyRequest): WpNumberRow {
  const { db } = request.server.services;
  const number = companyNumberOfPath(request);
  const environment = environmentById(db, number.environment_id);
  const header = request.headers["x-environment-id"];
  const named = typeof header === "string" ? header.trim().toLowerCase() : "";
  if (!environment || environmentRoleFor(db, environment, authOf(request).user.id) === null) throw forbidden("Você não tem acesso a este ambiente.");
  if (named !== "" && named !== environment.uuid.toLowerCase() && named !== String(environment.id)) throw forbidden("Este número não atende este ambiente.");
  return number;
}

export type LeadStatus = "pending" | "in_progress" | "done";
const statusOf = (lead: WpLeadRow): LeadStatus => (lead.date_conclusion ? "done" : lead.progress ? "in_progress" : "pending");
const dayOf = (stamp: string | null) => (stamp ? stamp.slice(0, 10) : null);
const within = (day: string | null, from?: string, to?: string) => (!from || (day !== null && day >= from)) && (!to || (day !== null && day <= to));

/** The leads a person sees, filtered as asked; `counts` ignore the trash choice, as the page's tabs show all three. */
export function filterLeads(leads: WpLeadRow[], query: LeadQuery, responsibles: Map<number, Array<{ id: number }>>) {
  const needle = query.search.toLowerCase();
  const digits = query.search.replace(/\D+/g, "");
  const matching = leads.filter((lead) => {
    if (needle && !lead.name.toLowerCase().includes(needle) && !(digits && lead.phone.includes(digits))) return false;
    if (query.pipeline_id !== undefined && lead.pipeline_id !== query.pipeline_id) return false;
    if (query.status && statusOf(lead) !== query.status) return false;
    if (query.responsible_id !== undefined && !(lead.card_id !== null && responsibles.get(lead.card_id)?.some((person) => person.id === query.responsible_id))) return false;
    if (!within(dayOf(lead.last_message_at), query.last_message_from, query.last_message_to)) return false;
    return within(dayOf(lead.created_at ?? lead.card_created_at), query.created_from, query.created_to);
  });
  const deleted = (lead: WpLeadRow) => lead.card_deleted_at !== null;
  const counts = { all: matching.length, active: matching.filter((lead) => !deleted(lead)).length, deleted: matching.filter(deleted).length };
  const shown = matching.filter((lead) => (query.trashed === "only" ? deleted(lead) : query.trashed === "without" ? !deleted(lead) : true));
  return { shown, counts };
}

/** "45 min", "2h 05min" or "3d 4h": the mean of the spans in a person's reading form; null without spans. */
export function meanSpan(spans: number[]): string | null {
  if (spans.length === 0) return null;
  const minutes = Math.round(spans.reduce((sum, span) => sum + span, 0) / spans.length / 60_000);
  if (minutes < 60) return `${minutes} min`;
  if (minutes < 24 * 60) return `${Math.floor(minutes / 60)}h ${String(minutes % 60).padStart(2, "0")}min`;
  return `${Math.floor(minutes / (24 * 60))}d ${Math.floor((minutes % (24 * 60)) / 60)}h`;
}

const span = (from: string | null, to: string | null) => (from && to ? Math.max(0, new Date(to).getTime() - new Date(from).getTime()) : null);

export const whatsappReportRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  /** The leads of the number the caller may read (the members-only rule applies per lead). */
  const visibleLeads = (number: WpNumberRow, userId: number) => leadsOf(db, number.id).filter((lead) => seesWpContact(db, lead, userId));

  app.get<{ Params: { n: string }; Querystring: LeadQuery }>("/wp/numbers/:n/reports/leads", { config: { access: member, query: LeadQuery } }, async (request) => {
    const number = numberInScope(request);
    const leads = visibleLeads(number, authOf(request).user.id);
    const responsibles = responsiblesOfCards(db, leads.flatMap((lead) => (lead.card_id === null ? [] : [lead.card_id])));
    const { shown, counts } = filterLeads(leads, request.query, responsibles);
    const { page, per_page } = request.query;
    return {
      data: {
        leads: shown.slice((page - 1) * per_page, page * per_page).map((lead) => ({
          name: lead.name,
          phone: lead.phone,
          photo: null,
          created_at: lead.created_at,
          last_message_at: lead.last_message_at,
          card:
            lead.card_id === null
              ? null
              : {
                  id: lead.card_id,
                  uuid: lead.card_uuid,
                  name: lead.card_title,
                  status: statusOf(lead),
                  created_at: lead.card_created_at,
                  deleted_at: lead.card_deleted_at,
                  pipeline: lead.pipeline_id === null ? null : { name: lead.pipeline_name, color: lead.pipeline_color },
                  responsable: responsibles.get(lead.card_id) ?? [],
                },
        })),
        counts,
        total: shown.length,
      },
    };
  });

  app.get<{ Params: { n: string }; Querystring: z.infer<typeof ReportQuery> }>("/wp/numbers/:n/reports", { config: { access: member, query: ReportQuery } }, async (request) => {
    const number = numberInScope(request);
    const userId = authOf(request).user.id;
    const today = clock.now();
    const days = Array.from({ length: request.query.days }, (_, index) => new Date(today.getTime() - (request.query.days - 1 - index) * 86_400_000).toISOString().slice(0, 10));
    const since = `${days[0]}T00:00:00.000Z`;
    const leads = visibleLeads(number, userId);
    const seen = new Set(leads.map((lead) => lead.contact_id));
    const conversations = conversationFactsOf(db, number.id, since).filter((conversation) => seen.has(conversation.contact_id));
    const periodLeads = leads.filter((lead) => (lead.created_at ?? "") >= since);
    const columns = pipelinesOf(db, number.environment_id);
    const perColumn = columns.map((column) => ({ pipeline_id: column.id, name: column.name, total: periodLeads.filter((lead) => lead.pipeline_id === column.id).length }));
    // A lead counts in its column's stage and every stage before it.
    const first = periodLeads.filter((lead) => lead.pipeline_id !== null).length;
    const funnel = columns.map((column, index) => {
      const count = perColumn.slice(index).reduce((sum, entry) => sum + entry.total, 0);
      return { stage: column.name, count, pct: first === 0 ? 0 : Math.round((count / first) * 100) };
    });
    const byAgent = new Map<number, { user_id: number; name: string; total: number }>();
    for (const { user_id, name } of agentsOfConversations(db, conversations.map((conversation) => conversation.id))) {
      byAgent.set(user_id, { user_id, name, total: (byAgent.get(user_id)?.total ?? 0) + 1 });
    }
    const done = periodLeads.filter((lead) => statusOf(lead) === "done").length;
    return {
      data: {
        avg_first_response: meanSpan(conversations.flatMap((c) => span(c.first_inbound_at, c.first_answer_at) ?? [])),
        avg_resolution_time: meanSpan(conversations.flatMap((c) => (c.status === "resolved" ? (span(c.started_at, c.resolved_at) ?? []) : []))),
        total_conversations: conversations.length,
        conversion_rate: periodLeads.length === 0 ? null : Math.round((done / periodLeads.length) * 1000) / 10,
        volume_by_day: days.map((date) => ({ date, total: conversations.filter((c) => dayOf(c.started_at) === date).length })),
        conversations_by_agent: [...byAgent.values()].sort((a, b) => b.total - a.total || a.name.localeCompare(b.name)),
        funnel_stages: first === 0 ? [] : funnel,
        conversations_by_pipeline: perColumn,
      },
    };
  });
};
