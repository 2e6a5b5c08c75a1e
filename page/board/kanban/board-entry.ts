// A board card entry is one placement of a card in a column (a card-column
// link). A card may stand in two columns of one board, so everything the board
// does to an entry (tiles, drags, moves) names the placement, never the card.
export type Obj = Record<string, unknown>;

export interface BoardEntry extends Obj {
  card_pivot_id?: number | string | null;
  card_id?: number | string | null;
  pipeline_id?: number | string | null;
  client_key?: string | null;
  card?: Obj;
}

export interface PageInfo {
  current_page: number;
  last_page: number;
  total: number;
  has_more: boolean;
  next_cursor: string | null;
}

export interface ColumnState {
  cards: BoardEntry[];
  page: PageInfo;
}

/** Every visible column's entries as shown, by column key. */
export type BoardState = Record<string, ColumnState>;

export const asObj = (v: unknown): Obj | undefined => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Obj) : undefined);

/** Blank, "undefined" and "null" name nothing. */
export function idText(v: unknown): string | undefined {
  if (v === undefined || v === null) return undefined;
  const text = String(v).trim();
  return text === "" || text === "undefined" || text === "null" ? undefined : text;
}

/** The placement's own name: its link id, else the client key of an entry still being created, else the card id. */
export function placementId(entry: BoardEntry): string {
  const pivot = idText(entry.card_pivot_id);
  if (pivot !== undefined) return `p${pivot}`;
  const key = idText(entry.client_key);
  if (key !== undefined) return `k${key}`;
  return `c${idText(entry.card_id ?? entry.card?.id ?? entry.id) ?? "?"}`;
}

export const cardIdOf = (entry: BoardEntry): string | undefined => idText(entry.card_id ?? entry.card?.id);
export const cardUuidOf = (entry: BoardEntry): string | undefined => idText(entry.card?.uuid);

/** The link id as a number, when the entry has one from the service. */
export function pivotNumber(entry: BoardEntry): number | undefined {
  const n = Number(entry.card_pivot_id);
  return idText(entry.card_pivot_id) !== undefined && Number.isFinite(n) ? n : undefined;
}

/** Entries made on this page carry a "temp-" uuid or a fractional link id until the creation answers. */
export function isBeingCreated(entry: BoardEntry): boolean {
  const uuid = cardUuidOf(entry);
  if (uuid?.startsWith("temp-")) return true;
  const pivot = entry.card_pivot_id;
  return typeof pivot === "number" && !Number.isInteger(pivot);
}

export const DEFAULT_PAGE: PageInfo = { current_page: 1, last_page: 1, total: 0, has_more: false, next_cursor: null };

/** The column (key) whose list holds the placement. */
export function columnOfPlacement(state: BoardState, id: string): string | undefined {
  for (const [key, column] of Object.entries(state)) {
    if (column.cards.some((e) => placementId(e) === id)) return key;
  }
  return undefined;
}
