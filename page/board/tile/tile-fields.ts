// What a tile shows of a board entry: which standard fields the environment
// and the user let through, the dates, the priority chip, the labels, the
// counters and the markers of placements in other environments.
import { format, isValid, parseISO } from "date-fns";
import { displayZone, inDisplayZone, parseWireTime } from "../../core/time";
import { normalizePriority, type Card, type CardPriority } from "../../cards";
import type { Environment } from "../../environments";

/** A board entry: one placement of a card in a column. */
export interface BoardCardEntry {
  id?: number | string | null;
  card_id?: number | string | null;
  card_pivot_id?: number | string | null;
  pipeline_id?: number | string | null;
  default_environment?: boolean | number | null;
  client_key?: string | number | null;
  /** The card as parsed from the wire, or the board's plain copy of it. */
  card?: Card | Record<string, unknown> | null;
  [field: string]: unknown;
}

/** The entry's card, read through the card record's fields. */
export const cardOfEntry = (entry: BoardCardEntry): Card => (entry.card ?? {}) as Card;

export type FieldVisibilityMap = Record<string, boolean>;

type Obj = Record<string, unknown>;
const asObj = (value: unknown): Obj | null => (value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Obj) : null);
const text = (value: unknown): string => (typeof value === "string" ? value : typeof value === "number" ? String(value) : "");

// ---- field visibility ----------------------------------------------------------

/** The environment's key of a standard field named by its menu row. */
export const STANDARD_KEY: Record<string, string> = {
  date: "due_date",
  dateCreate: "created_at",
  lastUpdated: "status_changed_at",
  dateConclusion: "date_conclusion",
  tags: "labels",
  responsibles: "responsables",
};

/** Where a standard field shows in the environment, BOTH when it names none. */
export function environmentViewOption(environment: Environment | null, field: string): string {
  const key = STANDARD_KEY[field] ?? field;
  const native = environment?.fields?.native_fields?.find((entry) => entry.key === key);
  if (native?.view_option) return native.view_option;
  const legacy = environment?.fields_visibility?.find((entry) => entry.field === key);
  return legacy?.view_option ?? "BOTH";
}

function legacyHidden(environmentId: number | string | undefined, menuKey: string): boolean {
  try {
    return window.localStorage.getItem(`visibilityy_${environmentId}_${menuKey}`) === "hidden";
  } catch {
    return false;
  }
}

/** Whether a tile part shows: the environment must allow it on cards, then the user's map (or the legacy key) decides. */
function isTileFieldVisible(environment: Environment | null, visibility: FieldVisibilityMap | undefined, menuKey: string, field: string): boolean {
  const option = environmentViewOption(environment, field);
  if (option !== "BOTH" && option !== "CARD") return false;
  if (visibility && Object.prototype.hasOwnProperty.call(visibility, menuKey)) return visibility[menuKey] !== false;
  return !legacyHidden(environment?.id, menuKey);
}

/** The tile parts, with the menu key and field name each is checked under. */
export const TILE_FIELDS = {
  description: ["description", "description"],
  createdAt: ["date_created", "dateCreate"],
  concludedAt: ["date_conclusion", "date"],
  priority: ["priority", "priority"],
  labels: ["labels", "tags"],
  responsible: ["responsible", "responsables"],
  dueDate: ["due_date", "date"],
} as const satisfies Record<string, readonly [string, string]>;

export type TilePart = keyof typeof TILE_FIELDS;
export type TilePartsShown = Readonly<Record<TilePart, boolean>>;

// Every tile of a board asks the same of the same environment and map, each part a search of the
// environment's fields and, for a part the map leaves out, a read of the stored legacy key (never
// written since): the answer is kept per environment and map, and a new copy of either asks again.
const NONE = {};
const shownParts = new WeakMap<object, WeakMap<object, TilePartsShown>>();

/** Which tile parts show for the environment and the user's map. */
export function tilePartsShown(environment: Environment | null, visibility: FieldVisibilityMap | undefined): TilePartsShown {
  let byMap = shownParts.get(environment ?? NONE);
  if (!byMap) shownParts.set(environment ?? NONE, (byMap = new WeakMap()));
  const kept = byMap.get(visibility ?? NONE);
  if (kept) return kept;
  const shown = {} as Record<TilePart, boolean>;
  for (const part of Object.keys(TILE_FIELDS) as TilePart[]) {
    const [menuKey, field] = TILE_FIELDS[part];
    shown[part] = isTileFieldVisible(environment, visibility, menuKey, field);
  }
  byMap.set(visibility ?? NONE, shown);
  return shown;
}

// ---- dates -------------------------------------------------------------------

/**
 * A card date as "dd/MM/yyyy HH:mm", or the day alone at midnight; "" when it cannot be read.
 * A service stamp (`moment`, the creation) is a UTC moment shown in the person's zone; the
 * completion is the wall time the page wrote.
 */
export function formatTileDate(value: unknown, moment: boolean): string {
  const raw = text(value).trim();
  if (raw === "") return "";
  if (!moment) return formatDate(raw, false);
  // a column mounts a tile again each time it scrolls back to it, and cards made together share their stamp
  const key = `${displayZone()}\n${raw}`;
  let shown = shownMoments.get(key);
  if (shown === undefined) {
    if (shownMoments.size >= SHOWN_MOMENTS_KEPT) shownMoments.clear();
    shown = formatDate(raw, true);
    shownMoments.set(key, shown);
  }
  return shown;
}

const SHOWN_MOMENTS_KEPT = 2_000;
const shownMoments = new Map<string, string>();

function formatDate(raw: string, moment: boolean): string {
  const read = moment ? parseWireTime(raw) : parseISO(raw.replace(/\.\d{6}Z$/, "Z"));
  if (!read || !isValid(read)) return "";
  const date = moment ? inDisplayZone(read) : read;
  const midnight = date.getHours() === 0 && date.getMinutes() === 0;
  return format(date, midnight ? "dd/MM/yyyy" : "dd/MM/yyyy HH:mm");
}

// ---- priority ----------------------------------------------------------------

export interface PriorityChipLook {
  key: "Urgent" | "High" | "Medium" | "Low";
  label: CardPriority;
  className: string;
}

const PRIORITY_LOOK: Record<CardPriority, PriorityChipLook> = {
  Alta: { key: "High", label: "Alta", className: "bg-red-50 text-red-700 ring-red-200" },
  Baixa: { key: "Low", label: "Baixa", className: "bg-emerald-50 text-emerald-700 ring-emerald-200" },
  Média: { key: "Medium", label: "Média", className: "bg-amber-50 text-amber-700 ring-amber-200" },
  Urgente: { key: "Urgent", label: "Urgente", className: "bg-indigo-50 text-indigo-700 ring-indigo-200" },
};

/** The chip of a priority word in any case or accent, or null for an unknown word. */
export function priorityChipOf(priority: unknown): PriorityChipLook | null {
  const stored = normalizePriority(priority);
  return stored ? PRIORITY_LOOK[stored] : null;
}

// ---- counters ----------------------------------------------------------------

export type TileTab = "inputs" | "checklists" | "notes" | "subtasks" | "attachments";

export interface TileCounter {
  kind: "description" | "checklists" | "comments" | "notes" | "subtasks" | "attachments";
  tab: TileTab;
  count: number;
  /** Translation key (none for words without one) and Portuguese text of the tooltip's word. */
  word: readonly [string | null, string];
}

const positive = (value: unknown): number => (typeof value === "number" && value > 0 ? value : 0);

/** Whether a card has a description of its own (the annotation or the rich content). */
export function hasCardDescription(card: Card | null | undefined): boolean {
  return text(card?.annotation).trim() !== "" || text(card?.content).trim() !== "";
}

const COUNTERS: ReadonlyArray<{
  kind: TileCounter["kind"];
  tab: TileTab;
  field: keyof Card;
  one: readonly [string | null, string];
  many: readonly [string | null, string];
}> = [
  { kind: "checklists", tab: "checklists", field: "checklist_subtasks_count", one: [null, "Checklist"], many: [null, "Checklists"] },
  { kind: "comments", tab: "inputs", field: "comments_count", one: [null, "Comentário"], many: [null, "Comentários"] },
  { kind: "notes", tab: "notes", field: "notes_count", one: ["note_user", "Nota"], many: ["notes_user", "Notas"] },
  { kind: "subtasks", tab: "subtasks", field: "subtasks_count", one: ["sub_task", "Subtarefa"], many: ["sub_tasks", "Subtarefas"] },
  { kind: "attachments", tab: "attachments", field: "attachments_count", one: ["attachment", "Anexo"], many: ["attachments", "Anexos"] },
];

/** The counters a tile shows, in order; each opens the card on its tab. */
export function tileCounters(card: Card | null | undefined): TileCounter[] {
  const shown: TileCounter[] = [];
  if (hasCardDescription(card)) shown.push({ kind: "description", tab: "inputs", count: 0, word: ["description_text", "Descrição"] });
  for (const counter of COUNTERS) {
    const count = positive(card?.[counter.field]);
    if (count > 0) shown.push({ kind: counter.kind, tab: counter.tab, count, word: count > 1 ? counter.many : counter.one });
  }
  return shown;
}

// ---- placements in other environments ------------------------------------------

export interface OtherPlacement {
  key: string;
  environmentId: string;
  environmentUuid: string;
  environmentName: string;
  environmentPhoto: string;
  environmentColor: string;
  columnName: string;
  columnColor: string;
}

/** The card's links to environments other than the current one; none unless the card has several links. */
export function otherPlacements(card: Card | null | undefined, currentEnvironmentId: number | string | undefined): OtherPlacement[] {
  const pivots = card?.card_pivots ?? [];
  if (pivots.length <= 1) return [];
  const placements: OtherPlacement[] = [];
  pivots.forEach((pivot, index) => {
    const environment = asObj(pivot.environment);
    const column = asObj(pivot.column);
    const environmentId = text(environment?.id ?? pivot.environment_id);
    if (environmentId !== "" && environmentId === text(currentEnvironmentId)) return;
    placements.push({
      key: text(pivot.id) || `link-${index}`,
      environmentId,
      environmentUuid: text(environment?.uuid),
      environmentName: text(environment?.name),
      environmentPhoto: text(environment?.photo),
      environmentColor: text(environment?.color),
      columnName: text(column?.name),
      columnColor: text(column?.color),
    });
  });
  return placements;
}

/** The parent of a subtask: its uuid and title, from `parent_card` or `parent`. */
export function parentOf(card: Card | null | undefined): { uuid: string; title: string } | null {
  if (!card || card.parent_card_id === null || card.parent_card_id === undefined) return null;
  const parent = asObj(card.parent_card) ?? asObj(card.parent);
  if (!parent) return null;
  return { uuid: text(parent.uuid), title: text(parent.title) };
}
