// Seed writers: features hand over service objects the domain tables mirror.
// They write in the background and never report a failure; views go on with
// the service's data alone.
import type { ServerObject } from "./rowRule";
import { writeServerRows } from "./writeServerRows";
import { localDb, type LocalDatabase } from "./localDb";

type Obj = Record<string, unknown>;

function hasNumericId(o: unknown): o is ServerObject {
  return typeof o === "object" && o !== null && typeof (o as Obj).id === "number" && Number.isFinite((o as Obj).id);
}

function background(work: Promise<unknown>): void {
  work.catch(() => undefined);
}

export function seedLocalEnvironments(environments: readonly unknown[], db: LocalDatabase = localDb): void {
  background(writeServerRows("environments", environments.filter(hasNumericId), undefined, db));
}

export function seedLocalColumns(environmentId: number, columns: readonly unknown[], db: LocalDatabase = localDb): void {
  const rows = columns.filter(hasNumericId).map((c) => ({ ...c, environment_id: c.environment_id ?? environmentId }));
  background(writeServerRows("pipelines", rows, undefined, db));
}

export interface SeedCardsContext {
  pipelineId?: number;
  environmentId?: number;
}

/** The link row of one column entry, or undefined when the entry has no link or no column. */
export function pivotRowOf(entry: Obj, ctx: SeedCardsContext): ServerObject | undefined {
  const pivotId = entry.card_pivot_id;
  if (pivotId === undefined || pivotId === null) return undefined;
  const pipelineId = entry.pipeline_id ?? ctx.pipelineId;
  if (pipelineId === undefined || pipelineId === null) return undefined;
  const card = entry.card as Obj | undefined;
  const row: ServerObject = {
    id: pivotId as number,
    card_id: entry.card_id ?? card?.id ?? 0,
    pipeline_id: pipelineId,
    environment_id: entry.environment_id ?? ctx.environmentId ?? 0,
    default_environment: entry.default_environment ?? 0,
    sort_card: entry.sort_card ?? 0,
  };
  if (typeof entry.client_key === "string" && entry.client_key !== "") row.client_key = entry.client_key;
  return row;
}

export function seedLocalCards(ctx: SeedCardsContext, entries: readonly unknown[], db: LocalDatabase = localDb): void {
  const list = entries.filter((e): e is Obj => typeof e === "object" && e !== null);
  const cards = list.map((e) => e.card).filter(hasNumericId);
  const pivots = list.map((e) => pivotRowOf(e, ctx)).filter((p): p is ServerObject => p !== undefined);
  background(
    (async () => {
      await writeServerRows("cards", cards, undefined, db);
      await writeServerRows("cardPivots", pivots, undefined, db);
    })(),
  );
}

export function seedLocalCardDetails(details: unknown, db: LocalDatabase = localDb): void {
  const card = (details as Obj | null)?.card as Obj | undefined;
  const id = card?.id;
  const uuid = card?.uuid;
  if (typeof id !== "number" || !Number.isFinite(id) || id === 0) return;
  if (typeof uuid !== "string" || uuid === "") return;
  background(writeServerRows("cardDetails", [{ id, uuid, payload: details }], undefined, db));
}

const COUNTED = ["environments", "pipelines", "cards", "cardPivots", "cardDetails"] as const;

/** Row counts of the domain tables, or an empty record when the database fails. */
export async function localRowCounts(db: LocalDatabase = localDb): Promise<Partial<Record<(typeof COUNTED)[number], number>>> {
  try {
    const counts = await Promise.all(COUNTED.map((name) => db.table(name).count()));
    return Object.fromEntries(COUNTED.map((name, i) => [name, counts[i]]));
  } catch {
    return {};
  }
}
