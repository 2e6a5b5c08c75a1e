// One card as a row of the list's tables, built from a board entry (a
// placement carrying its card) or from a bare card.
import type { GridFileRecord } from "../../grid";
import type { BoardCardEntry } from "../data/board-types";

type Obj = Record<string, unknown>;

export interface ListRow {
  /** A service id, a page-made temporary id while the card is being created, or −1 for the row being typed. */
  id: number;
  uuid: string;
  title: string;
  description: string;
  priority: string;
  pipelineId: number | string;
  pipelineName: string;
  createdAt: string | null;
  responsibleNames: string[];
  responsable: Obj[];
  label_cards_active: Obj[];
  parent_card_id: number | string;
  email: string;
  phone: string;
  dateConclusion: string | null;
  progress: string | null;
  dueDate: string | null;
  date: string | null;
  is_overdue: boolean;
  userId: number | null;
  private: boolean;
  card_pivots: Obj[];
  /** The card's custom-field values. */
  inputs: Obj[];
  /** The board environment the card's labels live in. */
  defaultEnvironmentId: number | null;
  /** Files of file-field cells while some of them are still being stored, by column id. */
  pendingFiles?: Readonly<Record<string, readonly GridFileRecord[]>>;
}

/** The id of the row being typed. */
export const DRAFT_ROW_ID = -1;

const text = (v: unknown) => (v === undefined || v === null ? "" : String(v));
const textOrNull = (v: unknown) => (v === undefined || v === null || v === "" ? null : String(v));
const list = (v: unknown): Obj[] => (Array.isArray(v) ? (v.filter((x) => x && typeof x === "object") as Obj[]) : []);
const idOf = (v: unknown): number => {
  const n = typeof v === "string" ? Number(v) : v;
  return typeof n === "number" && Number.isFinite(n) ? n : 0;
};

function nameOf(entry: Obj): string {
  const user = (entry.user ?? {}) as Obj;
  const name = user.name ?? entry.name;
  return typeof name === "string" && name.trim() !== "" ? name : "Unknown";
}

/** The card's home environment: its first placement with a positive default environment, else the first placement's. */
export function defaultEnvironmentOf(pivots: Obj[]): number | null {
  const home = pivots.find((p) => idOf(p.default_environment) > 0) ?? pivots[0];
  if (!home) return null;
  const id = idOf(home.environment_id);
  return id > 0 ? id : null;
}

type RowColumn = { id: number | string; name?: string | null };

/** A board entry (or a bare card) shown in the column `column`. */
export function toListRow(source: BoardCardEntry | Obj, column: RowColumn): ListRow {
  const card = ("card" in source && source.card && typeof source.card === "object" ? source.card : source) as Obj;
  const bare = card === source;
  const responsable = list(card.responsable);
  const pivots = list(card.card_pivots);
  return {
    id: idOf(card.id ?? (source as Obj).card_id),
    uuid: text(card.uuid),
    title: text(card.title),
    description: text(card.description),
    priority: text(card.priority),
    pipelineId: bare && card.pipeline_id !== undefined && card.pipeline_id !== null ? (card.pipeline_id as number | string) : column.id,
    pipelineName: text(column.name),
    createdAt: textOrNull(card.created_at),
    responsibleNames: responsable.map(nameOf),
    responsable,
    label_cards_active: list(card.label_cards_active),
    parent_card_id: (card.parent_card_id as number | string | null | undefined) ?? 0,
    email: text(card.email),
    phone: text(card.phone),
    dateConclusion: textOrNull(card.date_conclusion),
    progress: textOrNull(card.progress),
    dueDate: textOrNull(card.due_date),
    date: textOrNull(card.date),
    is_overdue: card.is_overdue === true || card.is_overdue === 1,
    userId: typeof card.user_id === "number" ? card.user_id : null,
    private: card.private === true || card.private === 1,
    card_pivots: pivots,
    inputs: list(card.inputs),
    defaultEnvironmentId: defaultEnvironmentOf(pivots) ?? (idOf((source as Obj).environment_id) || null),
  };
}

/**
 * Rows of a column's entries that keep the row made for an entry seen before:
 * a new page hands back the same objects for the earlier entries, so their
 * rows (and the grid's rows over them) stay as they were.
 */
export function listRowMaker(): (entries: readonly (BoardCardEntry | Obj)[], column: RowColumn) => ListRow[] {
  let madeFor: RowColumn | null = null;
  let made = new WeakMap<object, ListRow>();
  return (entries, column) => {
    if (column !== madeFor) {
      madeFor = column;
      made = new WeakMap();
    }
    return entries.map((entry) => {
      let row = made.get(entry);
      if (!row) made.set(entry, (row = toListRow(entry, column)));
      return row;
    });
  };
}

const fileIdsOf = (files: unknown) => (Array.isArray(files) ? (files as Obj[]).map((f) => String(f.id ?? f.path ?? "")).join(";") : "");

/** What a row is redrawn for: any change of these fields. */
export function rowVersion(row: ListRow): string {
  return [
    row.id,
    row.title,
    row.priority,
    row.dueDate,
    row.dateConclusion,
    row.progress,
    row.description,
    row.responsable.map((r) => String(((r.user ?? {}) as Obj).id ?? r.user_id ?? r.id)).join(","),
    row.label_cards_active.map((l) => String(l.id ?? "")).join(","),
    row.inputs.map((i) => `${String(i.input_card_id ?? i.input_id ?? "")}:${String(i.content ?? i.value ?? "")}:${String(i.option_select_id ?? "")}:${String(i.relation_card_id ?? "")}:${fileIdsOf(i.files)}`).join(","),
    row.pendingFiles ? Object.entries(row.pendingFiles).map(([column, files]) => `${column}:${files.map((f) => f.id).join(";")}`).join(",") : "",
  ].join("|");
}
