// The recurring tasks as the "Recorrentes" list shows them: whose they are,
// who may change them, and the person shown beside each.
import { parseRecurrenceInfo, type RecurrenceInfo, type RecurringEntry } from "../../cards";
import { hasMinRole } from "../../environments";
import { matchesSearch, tokenizeSearch } from "../../grid";

export interface RecurringPerson {
  id: number;
  name: string;
  color?: string | null;
  profile_picture?: string | null;
}

export interface RecurringRow {
  id: number;
  uuid: string;
  title: string;
  type: "card" | "model";
  active: boolean;
  info: RecurrenceInfo | null;
  environmentId: number | null;
  pipelineId: number | null;
  isPrivate: boolean;
  people: RecurringPerson[];
  createdBy: number | null;
  nextRunAt: string | null;
}

function personOf(raw: unknown): RecurringPerson | null {
  const entry = (raw ?? {}) as Record<string, unknown>;
  const user = (entry.user ?? entry) as Record<string, unknown>;
  const id = Number(user.id ?? entry.user_id);
  if (!Number.isInteger(id) || id <= 0) return null;
  return { id, name: typeof user.name === "string" ? user.name : "", color: typeof user.color === "string" ? user.color : null, profile_picture: typeof user.profile_picture === "string" ? user.profile_picture : null };
}

/** An entry of the recurring list as a row, under the id and type its rule is changed by. */
export function recurringRowOf(card: RecurringEntry): RecurringRow | null {
  const id = Number(card.id);
  if (!Number.isInteger(id) || id <= 0) return null;
  const raw = card as Record<string, unknown>;
  const info = parseRecurrenceInfo(card.recurrent_info);
  const environment = (raw.environment ?? null) as { id?: unknown } | null;
  const environmentId = Number(environment?.id ?? info?.environment_id ?? raw.environment_id);
  const pipelineId = Number(info?.pipeline_id ?? raw.pipeline_id);
  const createdBy = Number((info as { created_by?: unknown } | null)?.created_by);
  return {
    id,
    uuid: typeof card.uuid === "string" ? card.uuid : "",
    title: typeof card.title === "string" ? card.title : "",
    type: card.type,
    active: card.recurrent === true || card.recurrent === 1,
    info,
    environmentId: Number.isFinite(environmentId) && environmentId > 0 ? environmentId : null,
    pipelineId: Number.isFinite(pipelineId) && pipelineId > 0 ? pipelineId : null,
    isPrivate: Boolean(card.private),
    people: (Array.isArray(card.responsable) ? card.responsable : []).flatMap((r) => personOf(r) ?? []),
    createdBy: Number.isFinite(createdBy) && createdBy > 0 ? createdBy : null,
    nextRunAt: typeof (info as { next_run_at?: unknown } | null)?.next_run_at === "string" ? ((info as { next_run_at: string }).next_run_at) : null,
  };
}

export interface ListOptions {
  environmentId?: number | null;
  /** Only those the user is responsible for; none while the user is unknown. */
  mineOnly?: number | null | undefined;
  search: string;
}

export function recurringRows(cards: readonly RecurringEntry[], options: ListOptions): RecurringRow[] | null {
  // asked for the user's own before the user is known: still loading
  if ("mineOnly" in options && !options.mineOnly) return null;
  const words = tokenizeSearch(options.search);
  return cards.flatMap((card) => {
    const row = recurringRowOf(card);
    if (!row) return [];
    if (options.environmentId && String(row.environmentId) !== String(options.environmentId)) return [];
    if (options.mineOnly && !row.people.some((p) => p.id === options.mineOnly)) return [];
    if (words.length > 0 && !matchesSearch(row.title, words)) return [];
    return [row];
  });
}

/** The people beside a row: everyone when the user is among several, else one person. */
export function shownPeople(row: RecurringRow, userId: number, memberById: (id: number) => RecurringPerson | undefined): RecurringPerson[] {
  if (row.people.length > 1 && row.people.some((p) => p.id === userId)) return row.people;
  const own = row.people.find((p) => p.id === userId) ?? row.people[0];
  if (own) return [own];
  const creator = row.createdBy !== null ? memberById(row.createdBy) : undefined;
  return creator ? [creator] : [];
}

/** The menu is for who manages the environment ("complete_access" or more) or for the item's own person. */
export function mayManage(row: RecurringRow, userId: number, roleIn: (environmentId: number) => string | null | undefined, memberById: (id: number) => RecurringPerson | undefined): boolean {
  if (row.environmentId !== null && hasMinRole(roleIn(row.environmentId), "complete_access")) return true;
  if (row.people.length > 0) return row.people.some((p) => p.id === userId);
  return shownPeople(row, userId, memberById).some((p) => p.id === userId);
}
