// The card record as the service sends it, parsed once where it enters the
// page. Unknown fields are kept: cached copies and local rows carry the whole
// object, while the page reads only the fields typed here.
import { z } from "zod";

const id = z.union([z.number(), z.string()]);
const text = z.string().nullish();
const flag = z.union([z.boolean(), z.number()]).nullish();
const count = z.number().nullish();

export const cardSchema = z.looseObject({
  id: id.optional(),
  uuid: z.string().optional(),
  title: text,
  description: text,
  content: text,
  annotation: text,
  priority: text,
  date: text,
  due_date: text,
  start_date: text,
  end_date: text,
  date_conclusion: text,
  progress: text,
  status_changed_at: text,
  created_at: text,
  updated_at: text,
  user_id: z.number().nullish(),
  pipeline_id: id.nullish(),
  environment_id: id.nullish(),
  parent_card_id: id.nullish(),
  checklist: flag,
  sort: z.number().nullish(),
  email: text,
  phone: text,
  private: flag,
  my_role: text,
  deleted_at: text,
  recurrent: flag,
  recurrent_parent_id: z.number().nullish(),
  recurrent_info: z.unknown().optional(),
  responsable: z.array(z.looseObject({})).nullish(),
  label_cards_active: z.array(z.looseObject({})).nullish(),
  inputs: z.array(z.looseObject({})).nullish(),
  card_pivots: z.array(z.looseObject({})).nullish(),
  card_pivots_filtered: z.array(z.looseObject({})).nullish(),
  subtasks_count: count,
  checklist_subtasks_count: count,
  notes_count: count,
  comments_count: count,
  attachments_count: count,
  annexes_count: count,
  checklist_summary: z.looseObject({ done: z.number().optional(), total: z.number().optional() }).nullish(),
  last_annex: z.looseObject({}).nullish(),
});
export type Card = z.infer<typeof cardSchema>;

export const cardPivotSchema = z.looseObject({
  card_pivot_id: id.nullish(),
  card_id: id.nullish(),
  pipeline_id: id.nullish(),
  environment_id: id.nullish(),
  default_environment: flag,
  sort_card: z.number().nullish(),
  client_key: z.string().nullish(),
  card: cardSchema.optional(),
});
export type CardPivot = z.infer<typeof cardPivotSchema>;

const breadcrumbEntry = z.looseObject({
  id: id.nullish(),
  uuid: z.string().nullish(),
  title: text,
  type: text,
});

export const cardDetailsSchema = z.looseObject({
  card: cardSchema,
  environment: z.looseObject({}).nullish(),
  environment_inputs: z.array(z.unknown()).nullish(),
  content_inputs: z.array(z.unknown()).nullish(),
  files: z.array(z.unknown()).nullish(),
  breadcrumb: z.array(breadcrumbEntry).nullish(),
  history: z.looseObject({ data: z.array(z.unknown()).optional(), total_count: z.number().optional() }).nullish(),
  comments: z.looseObject({ data: z.array(z.unknown()).optional(), next_cursor: z.string().nullish().catch(undefined) }).nullish(),
});
export type CardDetails = z.infer<typeof cardDetailsSchema>;

/** A service answer that is not the expected record. */
export class CardShapeError extends Error {
  constructor(what: string, issues: string) {
    super(`Resposta inesperada do serviço (${what}): ${issues}`);
    this.name = "CardShapeError";
  }
}

function parseWith<T>(schema: z.ZodType<T>, what: string, value: unknown): T {
  const result = schema.safeParse(value);
  if (!result.success) throw new CardShapeError(what, result.error.issues.map((i) => i.path.join(".") || i.message).join(", "));
  return result.data;
}

export const parseCard = (value: unknown): Card => parseWith(cardSchema, "card", value);
export const parseCardPivot = (value: unknown): CardPivot => parseWith(cardPivotSchema, "card pivot", value);

/** Details answers lacking `attachments_count` take it from `annexes_count`. */
export function parseCardDetails(value: unknown): CardDetails {
  const details = parseWith(cardDetailsSchema, "card details", value);
  const card = details.card;
  if ((card.attachments_count === undefined || card.attachments_count === null) && typeof card.annexes_count === "number") {
    return { ...details, card: { ...card, attachments_count: card.annexes_count } };
  }
  return details;
}

// ---- status ------------------------------------------------------------------

export type CardStatus = "completed" | "in_progress" | "pending";

const set = (value: unknown) => value !== undefined && value !== null && value !== "";

export function cardStatus(card: Pick<Card, "date_conclusion" | "progress">): CardStatus {
  if (set(card.date_conclusion)) return "completed";
  if (set(card.progress)) return "in_progress";
  return "pending";
}

export const STATUS_COLORS: Record<CardStatus, string> = {
  completed: "#22c55e",
  in_progress: "#3b82f6",
  pending: "#9ca3af",
};

/** Translation key and Portuguese default of each status. */
export const STATUS_LABELS: Record<CardStatus, readonly [string, string]> = {
  completed: ["completed_text", "Concluída"],
  in_progress: ["in_progress", "Em progresso"],
  pending: ["pending_item", "Pendente"],
};

/** The finish fields that put a card in a status, stamped with `now` ("yyyy-MM-dd HH:mm:ss"). */
export function statusFields(status: CardStatus, now: string): { date_conclusion: string | null; progress: string | null } {
  if (status === "completed") return { date_conclusion: now, progress: null };
  if (status === "in_progress") return { date_conclusion: null, progress: now };
  return { date_conclusion: null, progress: null };
}

// ---- priority ------------------------------------------------------------------

export type CardPriority = "Urgente" | "Alta" | "Média" | "Baixa";

export const priorityOptions = [
  { value: "Urgente", key: "Urgent", color: "#6366f1" },
  { value: "Alta", key: "High", color: "#ef4444" },
  { value: "Média", key: "Medium", color: "#eab308" },
  { value: "Baixa", key: "Low", color: "#22c55e" },
] as const satisfies ReadonlyArray<{ value: CardPriority; key: string; color: string }>;

export const PRIORITY_COLORS: Record<CardPriority, string> = Object.fromEntries(
  priorityOptions.map((o) => [o.value, o.color]),
) as Record<CardPriority, string>;

const fold = (s: string) => s.normalize("NFD").replace(/\p{M}/gu, "").trim().toLowerCase();
const PRIORITY_BY_FOLDED = new Map<string, CardPriority>(
  priorityOptions.flatMap((o) => [[fold(o.value), o.value] as const, [fold(o.key), o.value] as const]),
);

/** The stored word of a priority given as word or key in any case and accent; null for none or anything else. */
export function normalizePriority(value: unknown): CardPriority | null {
  if (typeof value !== "string") return null;
  return PRIORITY_BY_FOLDED.get(fold(value)) ?? null;
}

// ---- counters, identity, hierarchy ---------------------------------------------------

/** Fields only the push handlers and counting operations maintain; an update's copy never overwrites them. */
export const CARD_COUNTER_FIELDS = [
  "attachments_count",
  "last_annex",
  "notes_count",
  "comments_count",
  "subtasks_count",
  "checklist_subtasks_count",
] as const;
export type CardCounters = Pick<Card, (typeof CARD_COUNTER_FIELDS)[number] | "checklist_summary">;

/** A uuid the service can be asked about: not page-temporary and of canonical length. */
export function isUsableUuid(uuid: unknown): uuid is string {
  if (typeof uuid !== "string") return false;
  const trimmed = uuid.trim();
  return trimmed.includes("-") && trimmed.length >= 30 && !trimmed.startsWith("temp-");
}

/** A service id: a positive integer (temporary ids are fractional, non-positive or "temp-" texts). */
export function serverIdOf(value: unknown): number | undefined {
  const n = typeof value === "string" && /^\d+$/.test(value.trim()) ? Number(value) : value;
  return typeof n === "number" && Number.isInteger(n) && n > 0 ? n : undefined;
}

/** A private task is a private card with no placement. */
export function isPrivateCard(card: Pick<Card, "private" | "card_pivots">): boolean {
  const isPrivate = card.private === true || card.private === 1;
  return isPrivate && (!card.card_pivots || card.card_pivots.length === 0);
}

/** Depth of a card: the breadcrumb's card ancestors, at least 1 for a card with a parent. */
export function hierarchyLevel(details: Pick<CardDetails, "breadcrumb" | "card">): number {
  const level = (details.breadcrumb ?? []).filter(
    (b) => typeof b.uuid === "string" && b.uuid !== "" && (b.type ?? "CARD").toUpperCase() === "CARD",
  ).length;
  return set(details.card.parent_card_id) ? Math.max(1, level) : level;
}
