// The trash's wire records, parsed once at the edge; rows that do not parse
// are dropped rather than failing the list.
import { z } from "zod";
import { madeOnFirstUse } from "../../core/boot/made-on-first-use";

export const TRASH_LIST_TYPES = ["cards", "pipelines", "environments", "notes"] as const;
export type TrashListType = (typeof TRASH_LIST_TYPES)[number];
export type TrashItemType = "card" | "pipeline" | "environment" | "note";

export const ITEM_TYPE_OF_LIST: Readonly<Record<TrashListType, TrashItemType>> = {
  cards: "card",
  pipelines: "pipeline",
  environments: "environment",
  notes: "note",
};

function buildSchemas() {
  const text = z.string().nullish().transform((value) => value ?? "");
  const count = z.coerce.number().int().nullish().transform((value) => value ?? 0);

  const Mark = z
    .object({ name: text, uuid: z.string().nullish(), photo: z.string().nullish(), color: z.string().nullish() })
    .loose();

  const Pivot = z.object({ pipeline_id: z.coerce.number().nullish(), environment: Mark.nullish(), column: Mark.nullish() }).loose();

  const Item = z
    .object({
      id: z.coerce.number().int(),
      deleted_at: text,
      uuid: z.string().nullish(),
      title: text,
      name: text,
      info: text,
      pipeline_id: z.coerce.number().nullish(),
      card_pivots_filtered: z.array(Pivot).nullish().transform((list) => list ?? []),
      environment: Mark.nullish(),
      cards_count: count,
      photo: z.string().nullish(),
      color: z.string().nullish(),
      visibility: z.string().nullish(),
      card: z.object({ title: text }).loose().nullish(),
    })
    .loose();

  const optionalInt = z.preprocess((value) => (typeof value === "number" && Number.isFinite(value) ? value : undefined), z.number().optional());

  const Page = z
    .object({
      data: z.array(z.unknown()).catch([]),
      current_page: z.coerce.number().int().catch(1),
      last_page: z.coerce.number().int().catch(1),
      total: optionalInt,
      counts: z
        .object({ cards: optionalInt, pipelines: optionalInt, environments: optionalInt, notes: optionalInt })
        .nullish()
        .transform((counts) => counts ?? undefined),
    })
    .loose();

  return { Mark, Pivot, Item, Page };
}

type Schemas = ReturnType<typeof buildSchemas>;
// Built the first time a page is parsed: the module loads with the signed-in application, whose start shows no trash.
const trashSchemas = madeOnFirstUse(buildSchemas);

export type TrashItem = z.infer<Schemas["Item"]>;
export type TrashPivot = z.infer<Schemas["Pivot"]>;
export type TrashMark = z.infer<Schemas["Mark"]>;

export type TrashCounts = Partial<Record<TrashListType, number>>;

export interface TrashPage {
  data: TrashItem[];
  current_page: number;
  last_page: number;
  total?: number;
  counts?: TrashCounts;
}

export function parseTrashPage(body: unknown): TrashPage {
  const { Page, Item } = trashSchemas();
  const page = Page.parse(body ?? {});
  const data = page.data.flatMap((entry) => {
    const parsed = Item.safeParse(entry);
    return parsed.success ? [parsed.data] : [];
  });
  const result: TrashPage = { data, current_page: page.current_page, last_page: page.last_page };
  if (page.total !== undefined) result.total = page.total;
  if (page.counts) {
    const counts: TrashCounts = {};
    for (const type of TRASH_LIST_TYPES) if (page.counts[type] !== undefined) counts[type] = page.counts[type];
    result.counts = counts;
  }
  return result;
}

/** The count of one list an answer reports: its own entry of `counts`, else `total`. */
export function countOf(page: Pick<TrashPage, "counts" | "total">, type: TrashListType): number | undefined {
  return page.counts?.[type] ?? page.total;
}

/** The placement a card row shows: with several, the one of the card's own column. */
export function pickCardPivot(item: Pick<TrashItem, "pipeline_id" | "card_pivots_filtered">): TrashPivot | undefined {
  const pivots = item.card_pivots_filtered;
  if (pivots.length <= 1) return pivots[0];
  const own = item.pipeline_id === null || item.pipeline_id === undefined ? undefined : pivots.find((p) => Number(p.pipeline_id) === Number(item.pipeline_id));
  return own ?? pivots[0];
}

/** The text a row is named and searched by. */
export function trashItemTitle(type: TrashListType, item: TrashItem): string {
  if (type === "cards") return item.title;
  if (type === "notes") return item.title || item.info;
  return item.name;
}
