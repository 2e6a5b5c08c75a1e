// The labels of an environment and their placements on cards, parsed once
// where they enter the page, and the rules the pickers and chips share.
import { z } from "zod";

const HEX_COLOR = /^#[0-9a-fA-F]{6}$/;

export const labelCardSchema = z.looseObject({
  id: z.coerce.number(),
  name: z.string().catch(""),
  color: z.string().catch(""),
  environment_id: z.coerce.number().optional(),
  sort: z.coerce.number().catch(0),
});
export type LabelCard = z.infer<typeof labelCardSchema>;

export const labelCardActiveSchema = z.looseObject({
  id: z.coerce.number(),
  label_card_id: z.coerce.number().optional(),
  label_card: z.looseObject({ id: z.coerce.number().optional(), name: z.string().nullish(), color: z.string().nullish() }).nullish(),
  active: z.coerce.number().optional(),
});
export type LabelCardActive = z.infer<typeof labelCardActiveSchema>;

/** The environment's labels from a `getLabels` answer; entries that are not labels are dropped. */
export function parseLabels(answer: unknown): LabelCard[] {
  const tags = (answer as { tags?: unknown } | null)?.tags;
  if (!Array.isArray(tags)) return [];
  return tags.flatMap((t) => {
    const parsed = labelCardSchema.safeParse(t);
    return parsed.success ? [parsed.data] : [];
  });
}

/** A card's placements as cached copies carry them (`label_cards_active`); anything unreadable is none. */
export function placementsOf(value: unknown): LabelCardActive[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((p) => {
    const parsed = labelCardActiveSchema.safeParse(p);
    return parsed.success ? [parsed.data] : [];
  });
}

/** The label of a placement: `label_card.id`, else `label_card_id`. */
export function labelIdOf(p: Pick<LabelCardActive, "label_card" | "label_card_id">): number | undefined {
  const id = p.label_card?.id ?? p.label_card_id;
  return id === undefined || Number.isNaN(id) ? undefined : id;
}

/** Keeps the first placement of each label (placements without a label id are all kept). */
export function dedupePlacements<T extends Pick<LabelCardActive, "label_card" | "label_card_id">>(list: readonly T[]): T[] {
  const seen = new Set<number>();
  return list.filter((p) => {
    const id = labelIdOf(p);
    if (id === undefined) return true;
    if (seen.has(id)) return false;
    seen.add(id);
    return true;
  });
}

/** A placement is drawn when its label has a name and a colour written as # and six hex digits. */
export function isDrawable(p: Pick<LabelCardActive, "label_card">): boolean {
  const name = p.label_card?.name?.trim() ?? "";
  return name !== "" && HEX_COLOR.test(p.label_card?.color ?? "");
}

export const drawablePlacements = <T extends LabelCardActive>(list: readonly T[]): T[] => dedupePlacements(list).filter(isDrawable);

/** The chips a narrow place shows: the first `max` drawable ones, and how many more there are. */
export function chipsToShow<T extends LabelCardActive>(list: readonly T[], max: number): { shown: T[]; more: number } {
  const drawable = drawablePlacements(list);
  const limit = Math.max(0, Math.floor(max));
  return { shown: drawable.slice(0, limit), more: Math.max(0, drawable.length - limit) };
}

export const normaliseLabelText = (text: unknown) => (typeof text === "string" ? text.trim().toLowerCase() : "");

/** Whether a label is on the card: a placement with its id (both positive), else one whose name equals its name. */
export function placementOfLabel<T extends LabelCardActive>(label: Pick<LabelCard, "id" | "name">, placements: readonly T[]): T | undefined {
  const byId = label.id > 0 ? placements.find((p) => (labelIdOf(p) ?? 0) > 0 && labelIdOf(p) === label.id) : undefined;
  if (byId) return byId;
  const name = normaliseLabelText(label.name);
  return name === "" ? undefined : placements.find((p) => normaliseLabelText(p.label_card?.name) === name);
}

export type EnterDecision = { kind: "nothing" } | { kind: "activate"; label: LabelCard } | { kind: "create"; text: string } | { kind: "highlighted" };

/** What Enter in a picker's search field does with the typed text. */
export function decideEnter(typed: string, labels: readonly LabelCard[]): EnterDecision {
  const text = normaliseLabelText(typed);
  if (text === "") return { kind: "nothing" };
  const exact = labels.find((l) => normaliseLabelText(l.name) === text);
  if (exact) return { kind: "activate", label: exact };
  if (!labels.some((l) => normaliseLabelText(l.name).includes(text))) return { kind: "create", text: typed.trim() };
  return { kind: "highlighted" };
}

/** The colours a label created from a picker may take. */
export const LABEL_PALETTE = ["#d32f2f", "#757575", "#f9a825", "#388e3c", "#1976d2", "#303f9f", "#7b1fa2", "#c2185b"] as const;

/** A palette colour chosen uniformly at random (`random` in [0, 1)). */
export function randomPaletteColor(random: () => number = Math.random): string {
  const i = Math.min(LABEL_PALETTE.length - 1, Math.floor(random() * LABEL_PALETTE.length));
  return LABEL_PALETTE[i]!;
}

/** A name as picker rows show it: its first letter upper-cased. */
export const capitalise = (name: string) => (name ? name.charAt(0).toLocaleUpperCase("pt-BR") + name.slice(1) : name);
