// The custom-field values a tile shows, from the card's `inputs`: hidden ones
// left out, duplicates of one field folded into the later value, a stable
// order, and each reduced to what fits on a tile.
import { i18n } from "../../core/translations/translations";
import type { FieldVisibilityMap } from "./tile-fields";

type Obj = Record<string, unknown>;
const asObj = (value: unknown): Obj | null => (value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Obj) : null);
const text = (value: unknown): string => (typeof value === "string" ? value : typeof value === "number" ? String(value) : "");
const present = (value: unknown) => value !== undefined && value !== null && text(value) !== "";
const EMPTY = new Set(["", "null", "undefined"]);

const TYPE_ALIASES: Record<string, string> = {
  string: "text",
  textarea: "text",
  long_text: "text",
  integer: "number",
  decimal: "number",
  money: "currency",
  url: "link",
  datetime: "datetime-local",
  dropdown: "select",
  options: "select",
  relationship: "relation",
  upload: "file",
  attachment: "file",
};

const TYPE_ORDER: Record<string, number> = {
  text: 0,
  number: 1,
  currency: 2,
  link: 3,
  date: 4,
  "datetime-local": 5,
  select: 6,
  relation: 7,
  file: 8,
};

export type TileValueLook =
  | { kind: "pill"; color: string }
  | { kind: "chip" }
  | { kind: "link" }
  | { kind: "text" };

export interface TileFieldValue {
  key: string;
  name: string;
  type: string;
  display: string;
  look: TileValueLook;
}

interface Normalised {
  id: string;
  name: string;
  type: string;
  display: string;
  color: string;
  sort: number | null;
  position: number;
}

/** A 3- or 6-digit hex colour, with or without "#", as "#rrggbb" in lower case; null otherwise. */
export function normaliseHexColor(value: unknown): string | null {
  const match = /^#?([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(text(value).trim());
  if (!match) return null;
  const digits = match[1]!.length === 3 ? [...match[1]!].map((digit) => digit + digit).join("") : match[1]!;
  return `#${digits.toLowerCase()}`;
}

const idOf = (value: Obj) => text(value.input_card_id ?? value.input_id ?? value.id);

function normalise(value: Obj, position: number): Normalised {
  const input = asObj(value.input) ?? {};
  const rawType = text(value.type ?? input.type).trim().toLowerCase();
  const type = TYPE_ALIASES[rawType] ?? rawType;
  const option = asObj(value.option) ?? asObj(value.selected_option);
  const rawValue = value.value ?? value.content;
  const shown = text(asObj(rawValue)?.label ?? asObj(rawValue)?.name ?? option?.name ?? option?.label ?? rawValue);
  // a related card the reader may not see comes by id alone
  const withheld = type === "relation" && EMPTY.has(shown.trim()) && present(value.relation_card_id);
  const display = withheld ? i18n.t("relation_card_no_access", "Card sem acesso") : shown;
  const sortValue = value.sort ?? value.input_sort;
  return {
    id: idOf(value),
    name: text(value.name ?? input.name),
    type,
    display,
    color: text(value.color ?? option?.color ?? asObj(rawValue)?.color),
    sort: typeof sortValue === "number" ? sortValue : null,
    position,
  };
}

/** A field hidden from tiles, or shown only in the details. */
const isHidden = (value: Obj) =>
  value.hide === 1 || asObj(value.input)?.hide === 1 || value.view_option === "ONLY_DETAIL" || asObj(value.input)?.view_option === "ONLY_DETAIL";

function sameField(a: Normalised, b: Normalised): boolean {
  if (a.id !== "" && b.id !== "") return a.id === b.id;
  return a.name.trim().toLowerCase() === b.name.trim().toLowerCase() && a.type === b.type;
}

const orderKey = (value: Normalised) => value.sort ?? (Number.isFinite(Number(value.id)) && value.id !== "" ? Number(value.id) : 10000 + value.position);

function compare(a: Normalised, b: Normalised): number {
  return (
    orderKey(a) - orderKey(b) ||
    (TYPE_ORDER[a.type] ?? 99) - (TYPE_ORDER[b.type] ?? 99) ||
    a.name.toLowerCase().localeCompare(b.name.toLowerCase()) ||
    a.position - b.position
  );
}

const MAX_LENGTH = 30;

function lookOf(value: Normalised): TileValueLook {
  if (value.type === "select" || value.type === "relation") {
    const color = normaliseHexColor(value.color);
    return color ? { kind: "pill", color } : { kind: "chip" };
  }
  if (value.type === "link") return { kind: "link" };
  return { kind: "text" };
}

function displayOf(value: Normalised): string {
  if (value.type === "date" || value.type === "datetime-local" || value.type === "link") return value.display;
  return value.display.length > MAX_LENGTH ? `${value.display.slice(0, MAX_LENGTH)}...` : value.display;
}

/** The values to show, in order. */
export function tileFieldValues(inputs: unknown, visibility: FieldVisibilityMap | undefined): TileFieldValue[] {
  const kept: Normalised[] = [];
  (Array.isArray(inputs) ? inputs : []).forEach((item, position) => {
    const value = asObj(item);
    if (!value || isHidden(value)) return;
    if (visibility?.[`input_${idOf(value)}`] === false) return;
    const next = normalise(value, position);
    const earlier = kept.findIndex((held) => sameField(held, next));
    // The later value replaces the earlier one where that one stood.
    if (earlier >= 0) kept[earlier] = { ...next, position: kept[earlier]!.position };
    else kept.push(next);
  });
  return kept
    .filter((value) => value.type !== "file" && present(value.display) && !EMPTY.has(value.display.trim()))
    .sort(compare)
    .map((value) => ({ key: value.id || `${value.name}-${value.position}`, name: value.name, type: value.type, display: displayOf(value), look: lookOf(value) }));
}
