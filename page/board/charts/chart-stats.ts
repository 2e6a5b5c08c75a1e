// The charts' numbers of an environment: the service's answer, in its newer
// or older form, normalised once into `ChartStats`; everything drawn is
// derived from it on the page.
import { format } from "date-fns";
import { z } from "zod";

export const CHART_PALETTE = [
  "#5a1880",
  "#7c3aed",
  "#a855f7",
  "#c084fc",
  "#ec4899",
  "#6366f1",
  "#8b5cf6",
  "#d946ef",
  "#f472b6",
  "#3b82f6",
  "#14b8a6",
  "#f59e0b",
] as const;

export const paletteColor = (index: number): string => CHART_PALETTE[((index % CHART_PALETTE.length) + CHART_PALETTE.length) % CHART_PALETTE.length]!;

const count = z.union([z.number(), z.string()]).transform(Number).catch(0);
const name = z.string().nullish().catch(null);
const id = z.union([z.number(), z.string()]).nullish().catch(null);

const graphicSchema = z.looseObject({
  total_leads: count.optional(),
  total_leads_7days: count.optional(),
  total_leads_15days: count.optional(),
  total_leads_30days: count.optional(),
  total_leads_column_graphic: z
    .array(z.looseObject({ id, name, cards_count: count.optional(), color: z.string().nullish().catch(null) }))
    .nullish()
    .catch(null),
  combined_graphic: z.array(z.record(z.string(), z.unknown())).nullish().catch(null),
  total_members_graphic: z.array(z.looseObject({ id, name, leads: count.optional() })).nullish().catch(null),
});

export interface ChartColumn {
  id: string;
  name: string;
  total: number;
  color: string | null;
}

export interface MatrixRow {
  pipeline_name: string;
  /** Person key → count. */
  counts: Record<string, number>;
}

export interface ChartMember {
  id: string;
  name: string;
  total: number;
}

export interface ChartStats {
  total: number;
  lastSevenDay: number;
  lastFifteenDay: number;
  lastThirdDay: number;
  columns: ChartColumn[];
  matrix: MatrixRow[];
  memberKeys: string[];
  memberNames: Record<string, string>;
  members: ChartMember[];
  totalAssigned: number;
}

const NO_NAME = "—";
const numberOf = (value: unknown) => (Number.isFinite(Number(value)) ? Number(value) : 0);
const textOf = (value: unknown) => (typeof value === "string" && value.trim() !== "" ? value : NO_NAME);
const byTotal = (a: ChartMember, b: ChartMember) => b.total - a.total;

/** The `graphic` of GET /card/graphic as `ChartStats`; absent numbers count as 0, absent names as "—". */
export function normaliseGraphic(body: unknown): ChartStats {
  const g = graphicSchema.parse((body as { graphic?: unknown } | null)?.graphic ?? body ?? {});
  const memberKeys: string[] = [];
  const memberNames: Record<string, string> = {};
  const see = (key: string, shown: string) => {
    if (!(key in memberNames)) memberKeys.push(key);
    memberNames[key] = shown;
  };
  const rows = (g.combined_graphic ?? []).map((row): MatrixRow & { pipeline_id: unknown } => {
    const counts: Record<string, number> = {};
    if (Array.isArray(row.members)) {
      for (const m of row.members as Array<Record<string, unknown>>) {
        const key = String(m.id ?? m.name ?? "");
        if (key === "") continue;
        see(key, textOf(m.name));
        counts[key] = (counts[key] ?? 0) + numberOf(m.total_tasks);
      }
    } else {
      // the older form: one key per person beside the column's own fields
      for (const [key, value] of Object.entries(row)) {
        if (key === "pipeline_id" || key === "pipeline_name") continue;
        see(key, key);
        counts[key] = numberOf(value);
      }
    }
    return { pipeline_id: row.pipeline_id, pipeline_name: textOf(row.pipeline_name), counts };
  });

  let members: ChartMember[] = memberKeys.map((key) => ({
    id: key,
    name: memberNames[key]!,
    total: rows.reduce((sum, row) => sum + (row.counts[key] ?? 0), 0),
  }));
  if (memberKeys.length === 0) {
    members = (g.total_members_graphic ?? []).map((m) => ({ id: String(m.id ?? m.name ?? NO_NAME), name: textOf(m.name), total: m.leads ?? 0 }));
    for (const m of members) see(m.id, m.name);
  }
  members.sort(byTotal);

  let columns: ChartColumn[] = (g.total_leads_column_graphic ?? []).map((c) => ({
    id: String(c.id ?? c.name ?? NO_NAME),
    name: textOf(c.name),
    total: c.cards_count ?? 0,
    color: c.color ?? null,
  }));
  if (columns.length === 0 && rows.length > 0) {
    columns = rows.map((row) => ({
      id: String(row.pipeline_id ?? row.pipeline_name),
      name: row.pipeline_name,
      total: Object.values(row.counts).reduce((a, b) => a + b, 0),
      color: null,
    }));
  }

  return {
    total: g.total_leads ?? 0,
    lastSevenDay: g.total_leads_7days ?? 0,
    lastFifteenDay: g.total_leads_15days ?? 0,
    lastThirdDay: g.total_leads_30days ?? 0,
    columns,
    matrix: rows.map(({ pipeline_name, counts }) => ({ pipeline_name, counts })),
    memberKeys,
    memberNames,
    members,
    totalAssigned: members.reduce((sum, m) => sum + m.total, 0),
  };
}

/** A column's colour: its own, else the palette colour of its position. */
export const columnColor = (column: ChartColumn, index: number) => column.color || paletteColor(index);

/** An axis label: at most 10 characters, a longer name cut to 9 and "…". */
export const axisLabel = (text: string) => (text.length > 10 ? `${text.slice(0, 9)}…` : text);

/** The first letters of the first two words, upper-case; "—" for an empty name. */
export function initialsOf(text: string): string {
  const letters = text
    .trim()
    .split(/\s+/)
    .filter((w) => w !== "" && w !== NO_NAME)
    .slice(0, 2)
    .map((w) => w[0]!.toUpperCase())
    .join("");
  return letters || NO_NAME;
}

/** The row in which the person counts most (an earlier row keeps a tie), or null when no row counts above 0. */
export function mainColumnOf(matrix: readonly MatrixRow[], key: string): { name: string; count: number } | null {
  let best: { name: string; count: number } | null = null;
  for (const row of matrix) {
    const n = row.counts[key] ?? 0;
    if (n > 0 && (!best || n > best.count)) best = { name: row.pipeline_name, count: n };
  }
  return best;
}

export interface KeyNumbers {
  total: number;
  members: number;
  average: number;
  activeColumns: number;
  columns: number;
}

/** The four key numbers; `environmentMembers` is the environment's member count (0 while unknown). */
export function keyNumbers(stats: ChartStats, environmentMembers: number): KeyNumbers {
  const members = environmentMembers > 0 ? environmentMembers : stats.memberKeys.length;
  const divisor = stats.members.length || members;
  return {
    total: stats.total,
    members,
    average: divisor === 0 ? 0 : stats.totalAssigned / divisor,
    activeColumns: stats.columns.filter((c) => c.total > 0).length,
    columns: stats.columns.length,
  };
}

export interface ChartPeriod {
  from: string;
  to: string;
}

export const WHOLE_HISTORY_START = "1970-01-01";

/** The default period: the whole history up to today (local). */
export function defaultPeriod(today: Date = new Date()): ChartPeriod {
  return { from: WHOLE_HISTORY_START, to: format(today, "yyyy-MM-dd") };
}

/** A chosen period: both bounds empty give the default; one bound alone stands for both. */
export function choosePeriod(from: string, to: string, today: Date = new Date()): ChartPeriod {
  if (!from && !to) return defaultPeriod(today);
  return { from: from || to, to: to || from };
}
