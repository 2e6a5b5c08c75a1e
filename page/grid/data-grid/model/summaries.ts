// Column summaries over the filtered rows: counts, shares, numbers, dates,
// and the status groups of the column "progress".
import { readGridDate } from "./grid-dates";
import type { ColumnSummaryType } from "./grid-types";

type Obj = Record<string, unknown>;

export interface SummaryResult {
  labelKey: string;
  label: string;
  value: string;
}

const LABELS: Record<Exclude<ColumnSummaryType, "none">, [string, string]> = {
  "count-all": ["count_text", "Contagem"],
  "count-values": ["count_text", "Contagem"],
  "count-unique": ["unique_text", "Único"],
  "count-empty": ["empty_text", "Vazio"],
  "percent-empty": ["empty_text", "Vazio"],
  "count-non-empty": ["not_empty_text", "Não vazio"],
  "percent-non-empty": ["not_empty_text", "Não vazio"],
  sum: ["sum_text", "Soma"],
  average: ["avg_text", "Média"],
  median: ["median_text", "Mediana"],
  min: ["min_text", "Mín"],
  max: ["max_text", "Máx"],
  range: ["range_text", "Intervalo"],
  "date-range": ["range_text", "Intervalo"],
  "date-earliest": ["earliest_text", "Mais antigo"],
  "date-latest": ["latest_text", "Mais recente"],
  "count-group-pending": ["pending_text", "Pendentes"],
  "percent-group-pending": ["pending_text", "Pendentes"],
  "count-group-in-progress": ["in_progress", "Em progresso"],
  "percent-group-in-progress": ["in_progress", "Em progresso"],
  "count-group-completed": ["completed_text", "Concluída"],
  "percent-group-completed": ["completed_text", "Concluída"],
};

const isEmpty = (v: unknown) => v === null || v === undefined || v === "" || (Array.isArray(v) && v.length === 0);

const percent = (part: number, whole: number) => (whole === 0 ? "0%" : `${((part / whole) * 100).toFixed(1)}%`);

function uniqueKey(v: unknown): string {
  if (v === null || typeof v !== "object") return String(v);
  const o = v as Obj;
  const label = o.label && typeof o.label === "object" ? (o.label as Obj) : null;
  const user = o.user && typeof o.user === "object" ? (o.user as Obj) : null;
  for (const candidate of [label?.id, label?.name, user?.id, user?.name, o.id, o.name]) {
    if (candidate !== undefined && candidate !== null && candidate !== "") return String(candidate);
  }
  return JSON.stringify(v);
}

function numbersOf(values: readonly unknown[]): number[] {
  const out: number[] = [];
  for (const v of values) {
    if (v === null || v === undefined || v === "") continue;
    const n = typeof v === "number" ? v : Number(v);
    if (Number.isFinite(n)) out.push(n);
  }
  return out;
}

const round2 = (n: number) => String(Math.round(n * 100) / 100);

export type StatusGroup = "pending" | "in-progress" | "completed";

export function statusGroupOf(row: unknown): StatusGroup {
  const o = (row ?? {}) as Obj;
  const set = (v: unknown) => v !== null && v !== undefined && v !== "" && v !== false;
  if (set(o.date_conclusion ?? o.dateConclusion)) return "completed";
  if (set(o.progress)) return "in-progress";
  return "pending";
}

/**
 * The summary of a column: `values` are the column's values over the
 * filtered rows, `rows` those rows. Nothing when the summary has nothing to say.
 */
export function computeSummary(type: ColumnSummaryType, values: readonly unknown[], rows: readonly unknown[], language?: string): SummaryResult | null {
  if (type === "none") return null;
  const [labelKey, label] = LABELS[type];
  const done = (value: string | number | null): SummaryResult | null => (value === null ? null : { labelKey, label, value: String(value) });
  const empties = () => values.filter(isEmpty).length;
  switch (type) {
    case "count-all":
      return done(rows.length);
    case "count-values":
      return done(values.reduce<number>((sum, v) => sum + (Array.isArray(v) ? v.length : v === null || v === undefined || v === "" ? 0 : 1), 0));
    case "count-unique": {
      const seen = new Set<string>();
      for (const v of values.flatMap((x) => (Array.isArray(x) ? x : [x]))) if (!isEmpty(v)) seen.add(uniqueKey(v));
      return done(seen.size);
    }
    case "count-empty":
      return done(empties());
    case "count-non-empty":
      return done(values.length - empties());
    case "percent-empty":
      return done(percent(empties(), rows.length));
    case "percent-non-empty":
      return done(percent(values.length - empties(), rows.length));
    case "sum":
    case "average":
    case "median":
    case "min":
    case "max":
    case "range": {
      const numbers = numbersOf(values);
      if (numbers.length === 0) return null;
      if (type === "sum") return done(round2(numbers.reduce((a, b) => a + b, 0)));
      if (type === "average") return done((numbers.reduce((a, b) => a + b, 0) / numbers.length).toFixed(2));
      const sorted = [...numbers].sort((a, b) => a - b);
      if (type === "median") {
        const mid = Math.floor(sorted.length / 2);
        return done(sorted.length % 2 === 1 ? String(sorted[mid]) : ((sorted[mid - 1]! + sorted[mid]!) / 2).toFixed(2));
      }
      if (type === "min") return done(sorted[0]!);
      if (type === "max") return done(sorted.at(-1)!);
      return done(round2(sorted.at(-1)! - sorted[0]!));
    }
    case "date-earliest":
    case "date-latest":
    case "date-range": {
      const times = values.flatMap((v) => {
        const d = readGridDate(v);
        return d ? [d.getTime()] : [];
      });
      if (times.length === 0) return null;
      // a loop, not spread arguments: a column may hold more values than a call takes
      let first = times[0]!;
      let last = first;
      for (const t of times) {
        if (t < first) first = t;
        if (t > last) last = t;
      }
      const short = (t: number) => new Date(t).toLocaleDateString(language);
      if (type === "date-earliest") return done(short(first));
      if (type === "date-latest") return done(short(last));
      return done(`${Math.ceil((last - first) / 86_400_000)} days`);
    }
    default: {
      const group: StatusGroup = type.endsWith("in-progress") ? "in-progress" : type.endsWith("completed") ? "completed" : "pending";
      const count = rows.filter((r) => statusGroupOf(r) === group).length;
      return done(type.startsWith("count") ? count : percent(count, rows.length));
    }
  }
}
