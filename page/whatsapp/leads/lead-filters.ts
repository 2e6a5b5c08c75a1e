import { format, subDays } from "date-fns";
import type { WpLeadFilters } from "../api/wp-admin-records";

export type LeadTab = "all" | "active" | "deleted";
export type LeadStatus = "pending" | "in_progress" | "done";
export interface DayRange {
  from: string;
  to: string;
}

/** The choices of the leads tab; "" stands for "all" in the pickers and for no date in the ranges. */
export interface LeadFilterState {
  search: string;
  pipelineId: string;
  status: LeadStatus | "";
  responsibleId: string;
  lastMessage: DayRange;
  created: DayRange;
  tab: LeadTab;
}


const dayText = (day: Date) => format(day, "yyyy-MM-dd");

/** A period of n days: from n − 1 days ago to today. */
export const periodRange = (days: number, today: Date): DayRange => ({ from: dayText(subDays(today, days - 1)), to: dayText(today) });

/** The last 30 days, the range the tab opens with. */
export const defaultLastMessage = (today: Date) => periodRange(30, today);

export function defaultLeadFilters(today: Date): LeadFilterState {
  return { search: "", pipelineId: "", status: "", responsibleId: "", lastMessage: defaultLastMessage(today), created: { from: "", to: "" }, tab: "all" };
}

/** Everything back to its default but the typed search and the tab. */
export const clearLeadFilters = (state: LeadFilterState, today: Date): LeadFilterState => ({ ...defaultLeadFilters(today), search: state.search, tab: state.tab });

/** How many filters differ from their default (the search and the tab are not filters). */
export function activeLeadFilters(state: LeadFilterState, today: Date): number {
  const fallback = defaultLastMessage(today);
  const lastMessageMoved = state.lastMessage.from !== fallback.from || state.lastMessage.to !== fallback.to;
  return [state.pipelineId !== "", state.status !== "", state.responsibleId !== "", lastMessageMoved, state.created.from !== ""].filter(Boolean).length;
}

const TRASHED: Record<LeadTab, string | undefined> = { all: undefined, active: "without", deleted: "only" };

/** The query filters of the leads report: only what is set, the search trimmed. */
export function leadWireFilters(state: LeadFilterState): WpLeadFilters {
  const wire: WpLeadFilters = {};
  const set = <K extends keyof WpLeadFilters>(key: K, value: WpLeadFilters[K] | "") => {
    if (value !== undefined && value !== "") wire[key] = value;
  };
  set("search", state.search.trim());
  set("pipeline_id", state.pipelineId);
  set("status", state.status);
  set("responsible_id", state.responsibleId);
  set("last_message_from", state.lastMessage.from);
  set("last_message_to", state.lastMessage.to);
  set("created_from", state.created.from);
  set("created_to", state.created.to);
  set("trashed", TRASHED[state.tab]);
  return wire;
}

/** "dd/MM/yyyy – dd/MM/yyyy", one date without an end, or null without a start. */
export function rangeLabel(range: DayRange): string | null {
  const show = (day: string) => day.split("-").reverse().join("/");
  if (!range.from) return null;
  return range.to && range.to !== range.from ? `${show(range.from)} – ${show(range.to)}` : show(range.from);
}

/** A service date-time as the local "dd/MM HH:mm", a blank read as "T"; null when absent or unreadable. */
export function leadStamp(stamp: string | null | undefined): string | null {
  if (!stamp) return null;
  const moment = new Date(stamp.includes("T") ? stamp : stamp.replace(" ", "T"));
  return Number.isNaN(moment.getTime()) ? null : format(moment, "dd/MM HH:mm");
}
