// The page's calls to the service for single cards. Thin functions over the
// API client (which adds the token, scope headers and socket id); they know
// nothing of caches. Answers are parsed here, once.
import { z } from "zod";
import { apiClient, type ApiRequestOptions } from "../core/api";
import { generateUuid } from "../core/db";
import { cardSchema, parseCardDetails, serverIdOf, type Card, type CardDetails } from "./card-record";

const seq = z.union([z.number(), z.string()]).optional();

/** A write's answer: the service's change number beside its payload. */
const writeAnswerSchema = z.looseObject({ seq });
export type WriteAnswer = z.infer<typeof writeAnswerSchema>;

/** A card may come bare or as a column entry carrying it under `card`. */
const cardAnswerSchema = z.looseObject({
  seq,
  card: z.union([cardSchema, z.null()]).optional(),
  card_id: z.union([z.number(), z.string()]).nullish(),
  card_pivot_id: z.union([z.number(), z.string()]).nullish(),
});
export type CardAnswer = z.infer<typeof cardAnswerSchema>;

const parseWrite = (body: unknown): WriteAnswer => writeAnswerSchema.parse(body ?? {});
const parseCardAnswer = (body: unknown): CardAnswer => cardAnswerSchema.parse(body ?? {});

/** The card of an answer: its `card`, unwrapped once more when that is a column entry. */
export function cardOfAnswer(answer: CardAnswer | null | undefined): Card | undefined {
  const card = answer?.card;
  if (!card) return undefined;
  const inner = (card as { card?: unknown }).card;
  return inner && typeof inner === "object" ? cardSchema.parse(inner) : card;
}

const seg = (value: string | number) => encodeURIComponent(String(value));

/** The day part of "yyyy-MM-dd HH:mm:ss". */
export const dayOf = (dateTime: string | null | undefined) => (dateTime ? dateTime.split(" ")[0] ?? null : null);

// ---- create and read ----------------------------------------------------------

export interface CreateCardInput {
  uuid?: string;
  title: string;
  description?: string | null;
  userId?: number | null;
  pipelineId?: number | null;
  environmentId?: number | null;
  /** A resolved service id; temporary parents are refused before this call. */
  parentCardId?: number | null;
  checklist?: boolean;
  top?: boolean;
  annotation?: string | null;
  responsables?: number[];
  dueDate?: string | null;
  extra?: Record<string, unknown>;
}

export async function createCard(input: CreateCardInput, options?: ApiRequestOptions): Promise<CardAnswer> {
  const parent = input.parentCardId ?? null;
  if (parent !== null && serverIdOf(parent) === undefined) throw new Error("[createCard] parent_card_id is not a service id");
  const body = {
    uuid: input.uuid ?? generateUuid(),
    title: input.title,
    description: input.description ?? null,
    user_id: input.userId ?? null,
    pipeline_id: input.pipelineId ?? null,
    environment_id: input.environmentId ?? null,
    parent_card_id: parent,
    checklist: input.checklist ? 1 : 0,
    top: input.top ?? false,
    annotation: input.annotation ?? null,
    responsables: input.responsables ?? [],
    due_date: input.dueDate ?? null,
    date: dayOf(input.dueDate),
    date_conclusion: null,
    ...input.extra,
  };
  return parseCardAnswer((await apiClient.post("/card", body, options)).data);
}

export interface DetailsQuery {
  include?: string[];
  history_limit?: number;
  comments_limit?: number;
}

export async function fetchCardDetails(uuid: string, query: DetailsQuery = {}, options?: ApiRequestOptions): Promise<CardDetails> {
  const params: Record<string, unknown> = {};
  if (query.include?.length) params.include = query.include.join(",");
  if (query.history_limit !== undefined) params.history_limit = query.history_limit;
  if (query.comments_limit !== undefined) params.comments_limit = query.comments_limit;
  const body = (await apiClient.get(`/card/${seg(uuid)}`, { ...options, params })).data;
  return parseCardDetails(body);
}

export async function fetchCardHistory(uuid: string): Promise<unknown[]> {
  const body = (await apiClient.get(`/card/${seg(uuid)}/history`)).data as unknown;
  if (Array.isArray(body)) return body;
  const record = (body ?? {}) as { data?: unknown; history?: unknown };
  if (Array.isArray(record.data)) return record.data;
  if (Array.isArray(record.history)) return record.history;
  return [];
}

export async function getWithRelation(id: string | number): Promise<CardAnswer> {
  const text = String(id ?? "").trim();
  if (text === "" || text === "undefined" || text === "null") {
    throw new Error("[getWithRelation] called without a valid card_id");
  }
  return parseCardAnswer((await apiClient.get(`/card/get-with-relatition/${seg(text)}`)).data);
}

// ---- writes of one card -----------------------------------------------------------

/** The editable fields of a card, as the service names them. */
export interface CardChanges {
  title?: string;
  email?: string;
  phone?: string;
  description?: string;
  user_id?: number | null;
  pipeline_id?: number | null;
  date_conclusion?: string | null;
  priority?: string | null;
  parent_card_id?: number | null;
  date?: string | null;
  due_date?: string | null;
  sort?: number;
}

export interface UpdateExtras {
  mentions?: number[];
  cascadeSubtasks?: boolean;
}

/**
 * PUT `/card/{id}` with only the fields that changed: fields left out keep
 * their stored value, so two writers of different fields never undo each
 * other. An id that is not a service id sends nothing and answers {}.
 */
export async function updatedCardData(
  id: unknown,
  changes: CardChanges,
  extras: UpdateExtras = {},
  options?: ApiRequestOptions,
): Promise<CardAnswer> {
  const serverId = serverIdOf(id);
  if (serverId === undefined) {
    console.warn("[updatedCardData] Skipping PUT — card has empty/invalid id:", id);
    return {};
  }
  if (changes.parent_card_id !== undefined && changes.parent_card_id !== null && serverIdOf(changes.parent_card_id) === undefined) {
    throw new Error("[updatedCardData] parent_card_id is not a service id");
  }
  const body: Record<string, unknown> = { ...changes };
  if (typeof body.priority === "string" || body.priority === null) body.priority = body.priority ?? "";
  if (extras.mentions?.length) body.mentions = extras.mentions;
  if (extras.cascadeSubtasks) body.cascade_subtasks = true;
  return parseCardAnswer((await apiClient.put(`/card/${serverId}`, body, options)).data);
}

export async function updateCardContent(
  cardId: number,
  content: string,
  mentions: number[] = [],
  options?: ApiRequestOptions,
): Promise<WriteAnswer> {
  const body: Record<string, unknown> = { card_id: cardId, content };
  if (mentions.length) body.mentions = mentions;
  return parseWrite((await apiClient.put("/card/content", body, options)).data);
}

export async function deleteCard(cardId: number, destroy: boolean, options?: ApiRequestOptions): Promise<WriteAnswer> {
  return parseWrite((await apiClient.delete(`/card/${cardId}`, { ...options, params: { destroy } })).data);
}

export interface OrderView {
  sort_by?: string | null;
  order?: string | null;
  search?: string | null;
  filters?: unknown;
}

const orderAnswerSchema = cardAnswerSchema.extend({
  to: z.looseObject({ view_position: z.number().nullish(), view_total: z.number().nullish() }).nullish(),
});
export type OrderAnswer = z.infer<typeof orderAnswerSchema>;

export async function orderCard(
  move: { pipelineId: number; toPosition: number; cardPivotId: number; view?: OrderView },
  options?: ApiRequestOptions,
): Promise<OrderAnswer> {
  const body = { pipeline_id: move.pipelineId, to_position: move.toPosition, card_pivots_id: move.cardPivotId, ...move.view };
  return orderAnswerSchema.parse((await apiClient.put("/card/order", body, options)).data ?? {});
}

/** The body of a refusal while children are open. */
export const pendingItemsSchema = z.looseObject({
  error: z.literal("pending_items"),
  pending: z.looseObject({ subtasks: z.looseObject({}).optional(), checklists: z.looseObject({}).optional() }),
});

export async function finishCard(
  status: { cardId: number; dateConclusion: string | null; progress: string | null },
  options?: ApiRequestOptions,
): Promise<WriteAnswer> {
  const body = { card_id: status.cardId, date_conclusion: status.dateConclusion, progress: status.progress === null ? null : String(status.progress) };
  return parseWrite((await apiClient.put("/card/finish", body, options)).data);
}

export async function finishAllPending(cardId: number): Promise<{ message?: string }> {
  const body = (await apiClient.post(`/card/${cardId}/finish-all-pending`)).data as { message?: unknown } | undefined;
  return typeof body?.message === "string" ? { message: body.message } : {};
}

export async function setCardPriority(cardId: number, priority: string | null, parentCardId: number | null, options?: ApiRequestOptions): Promise<void> {
  await apiClient.put("/card/priority", { card_id: cardId, priority, parent_card_id: parentCardId }, options);
}

/** The dates to change; a field left out stays as the service has it. */
export interface SubtaskDates {
  start_date?: string | null;
  end_date?: string | null;
  date?: string | null;
  due_date?: string | null;
}

export async function updateSubtaskDates(
  cardId: number,
  dates: SubtaskDates,
  cascadeSubtasks = false,
  options?: ApiRequestOptions,
): Promise<WriteAnswer> {
  const body: Record<string, unknown> = { ...dates };
  if (cascadeSubtasks) body.cascade_subtasks = true;
  return parseWrite((await apiClient.put(`/card/${cardId}/subtask/update-dates`, body, options)).data);
}

// ---- subtasks and checklist items -----------------------------------------------------

export interface ChildListQuery {
  step?: string;
  search?: string;
  page?: number;
  order?: string;
  sortBy?: string;
  sort?: string;
  priority?: string[];
  filters?: Partial<Record<"responsible" | "priority" | "status" | "tags" | "created_by", string[]>> &
    Partial<Record<"created_from" | "created_to" | "conclusion_from" | "conclusion_to" | "due_date_from" | "due_date_to", string | null>>;
}

/** Filter lists joined by ","; the pseudo-tag "no_tags" becomes its own flag. */
export function filterParams(filters: ChildListQuery["filters"] = {}): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const name of ["responsible", "priority", "status", "created_by"] as const) {
    const list = filters[name];
    if (list?.length) out[name] = list.join(",");
  }
  const tags = filters.tags ?? [];
  const real = tags.filter((t) => t !== "no_tags");
  if (real.length) out.tags = real.join(",");
  if (tags.includes("no_tags")) out.no_tags = 1;
  for (const name of ["created_from", "created_to", "conclusion_from", "conclusion_to", "due_date_from", "due_date_to"] as const) {
    const value = filters[name];
    if (value) out[name] = value;
  }
  return out;
}

const childPageSchema = z.looseObject({
  data: z.array(cardSchema),
  next_page_url: z.string().nullish(),
  current_page: z.number().nullish(),
});

export async function fetchSubtasks(parentId: number, query: ChildListQuery = {}) {
  const params: Record<string, unknown> = { step: query.step, search: query.search, page: query.page };
  if (query.order) params.order = query.order;
  if (query.sortBy) params.sortBy = query.sortBy;
  if (query.sort) params.sort = query.sort;
  if (query.priority?.length) params.priority = query.priority.join(",");
  Object.assign(params, filterParams(query.filters));
  const body = (await apiClient.get(`/card/${parentId}/subtask`, { params, withCredentials: true })).data;
  return z.looseObject({ subtasks: childPageSchema, total: z.number().nullish() }).parse(body);
}

export async function fetchChecklist(parentId: number, query: { page?: number; step?: string; search?: string; sortPriority?: string } = {}) {
  const params = { page: query.page, step: query.step, search: query.search, sort_priority: query.sortPriority, checklist: 1 };
  const body = (await apiClient.get(`/card/${parentId}/checklist`, { params, withCredentials: true })).data;
  return z.looseObject({ checklist: childPageSchema, total: z.number().nullish() }).parse(body);
}

export async function createSubtask(parentId: number, title = "") {
  const body = (await apiClient.post(`/card/${parentId}/subtask`, { title })).data;
  return z.looseObject({ subtask: z.looseObject({ id: z.number(), uuid: z.string() }) }).parse(body);
}

export async function updateSubtaskCard(
  cardId: number,
  fields: CardChanges & { sort?: number },
  options?: ApiRequestOptions,
): Promise<CardAnswer> {
  const body: Record<string, unknown> = { ...fields };
  if (fields.parent_card_id !== undefined && fields.parent_card_id !== null) {
    const parent = serverIdOf(fields.parent_card_id);
    if (parent === undefined) throw new Error("[updateSubtaskCard] parent_card_id is not a service id");
    body.parent_card_id = String(parent);
  }
  return parseCardAnswer((await apiClient.put(`/card/${cardId}`, body, options)).data);
}

export async function reorderSubtask(
  cardId: number,
  move: { toPosition: number; screen: "pending" | "finish"; previousCardId: number | null; nextCardId: number | null },
): Promise<void> {
  await apiClient.put(`/card/${cardId}/subtask/order`, {
    to_position: move.toPosition,
    screen: move.screen,
    previous_card_id: move.previousCardId,
    next_card_id: move.nextCardId,
  });
}

const amountSchema = z.looseObject({ amount_subtask_pending: z.number(), amount_card_conclusion: z.number() });
export const fetchSubtaskAmount = async (parentId: number) =>
  amountSchema.parse((await apiClient.get(`/card/subtaskamount/${parentId}`)).data);
export const fetchChecklistAmount = async (parentId: number) =>
  amountSchema.parse((await apiClient.get(`/card/checklistamount/${parentId}`)).data);

// ---- placements and moves -------------------------------------------------------------

export async function addCardPivot(pivot: {
  card_id: number;
  environment_id: number;
  pipeline_id: number;
  sort_card: number;
  default_environment: number | boolean;
}): Promise<CardAnswer> {
  return parseCardAnswer((await apiClient.post("/card/addcardpivot", pivot)).data);
}

export async function updateCardPivotColumn(pivotId: number, pipelineId: number, sortCard: number): Promise<void> {
  await apiClient.put(`/cardpivot/update-pipeline-id/${pivotId}`, { pipeline_id: pipelineId, sort_card: sortCard });
}

/** `removed` false: the card left the board but stays inside its parent task. */
export async function deleteCardPivot(pivotId: number): Promise<{ removed: boolean }> {
  const body = (await apiClient.delete(`/card/deletepivot/${pivotId}`)).data as { removed?: unknown } | undefined;
  return { removed: body?.removed !== false };
}

export interface EnvironmentMove {
  cardId: number;
  pipelineId: number;
  destinationEnvironmentId: number;
  options: { copy_data: boolean; copy_files: boolean };
}

const moveBody = (move: EnvironmentMove) => ({
  card_id: move.cardId,
  pipeline_id: move.pipelineId,
  destination_environment_id: move.destinationEnvironmentId,
  options: move.options,
});

export async function moveCardEnvironment(move: EnvironmentMove, options?: ApiRequestOptions): Promise<CardAnswer> {
  return parseCardAnswer((await apiClient.put("/card/move-environment", moveBody(move), options)).data);
}

export async function moveSubtaskEnvironment(move: EnvironmentMove, options?: ApiRequestOptions): Promise<CardAnswer> {
  return parseCardAnswer((await apiClient.put("/subtask/move-environment", moveBody(move), options)).data);
}

export async function moveUnderTask(cardId: number, parentCardId: number): Promise<void> {
  if (serverIdOf(parentCardId) === undefined) throw new Error("[moveUnderTask] parent_card_id is not a service id");
  await apiClient.put(`/task/move-subtask/${cardId}`, { pipeline_id: null, parent_card_id: parentCardId });
}

// ---- lists -------------------------------------------------------------------------------

export interface PerDayQuery {
  type?: string;
  search?: string;
  filters?: ChildListQuery["filters"];
  from?: string;
  to?: string;
}

export async function fetchCardsPerDay(query: PerDayQuery = {}): Promise<unknown> {
  const params: Record<string, unknown> = { ...filterParams(query.filters) };
  for (const name of ["type", "search", "from", "to"] as const) if (query[name]) params[name] = query[name];
  return (await apiClient.get("/card/per-day", { params })).data;
}

export async function fetchAllCards(companyId: number | string, search: string, page: number) {
  const body = (await apiClient.get(`/card/all-card/${seg(companyId)}`, { params: { search, page } })).data;
  return z.looseObject({ card: childPageSchema }).parse(body);
}

export async function fetchEnvironmentPipelines(): Promise<unknown[]> {
  const body = (await apiClient.get("/environment/pipeline")).data as { environment?: unknown } | undefined;
  return Array.isArray(body?.environment) ? body.environment : [];
}

