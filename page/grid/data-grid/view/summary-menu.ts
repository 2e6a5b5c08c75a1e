// The summary choices a column offers, by its kind.
import type { ColumnSummaryType } from "../model/grid-types";

export interface SummaryGroup {
  key: string;
  label: [string, string];
  /** `heading` labels a run of items within the submenu. */
  items: { type: ColumnSummaryType; label: [string, string]; heading?: [string, string] }[];
}

const GROUPS: SummaryGroup["items"] = [
  { type: "count-group-pending", label: ["pending_text", "Pendentes"] },
  { type: "count-group-in-progress", label: ["in_progress", "Em progresso"] },
  { type: "count-group-completed", label: ["completed_text", "Concluída"] },
];

/** The submenus of a column's summary menu ("Nenhuma" comes before them). */
export function summaryMenuOf(columnId: string, kind: "number" | "date" | "other"): SummaryGroup[] {
  if (columnId === "progress")
    return [
      {
        key: "count",
        label: ["count_text", "Contagem"],
        items: [{ type: "count-all", label: ["count_all", "Contar tudo"] }, ...GROUPS.map((g, i) => (i === 0 ? { ...g, heading: ["count_by_group", "Contar por grupo"] as [string, string] } : g))],
      },
      { key: "percent", label: ["percent_text", "Porcentagem"], items: GROUPS.map((g) => ({ type: g.type.replace("count-", "percent-") as ColumnSummaryType, label: g.label })) },
    ];
  const groups: SummaryGroup[] = [
    {
      key: "count",
      label: ["count_text", "Contagem"],
      items: [
        { type: "count-all", label: ["count_all", "Contar tudo"] },
        { type: "count-values", label: ["count_values", "Contar valores"] },
        { type: "count-unique", label: ["count_unique_values", "Contar valores únicos"] },
        { type: "count-empty", label: ["count_empty_values", "Contar valores vazios"] },
        { type: "count-non-empty", label: ["count_non_empty_values", "Contar valores não vazios"] },
      ],
    },
    {
      key: "percent",
      label: ["percent_text", "Porcentagem"],
      items: [
        { type: "percent-empty", label: ["percent_empty", "% vazio"] },
        { type: "percent-non-empty", label: ["percent_non_empty", "% não vazio"] },
      ],
    },
  ];
  if (kind === "number")
    groups.push({
      key: "more",
      label: ["more_options", "Mais opções"],
      items: [
        { type: "sum", label: ["sum_text", "Soma"] },
        { type: "average", label: ["average_text", "Média"] },
        { type: "median", label: ["median_text", "Mediana"] },
        { type: "min", label: ["min_text", "Mín"] },
        { type: "max", label: ["max_text", "Máx"] },
        { type: "range", label: ["range_text", "Intervalo"] },
      ],
    });
  if (kind === "date")
    groups.push({
      key: "more",
      label: ["more_options", "Mais opções"],
      items: [
        { type: "date-earliest", label: ["earliest_text", "Mais antigo"] },
        { type: "date-latest", label: ["latest_text", "Mais recente"] },
        { type: "date-range", label: ["date_range_text", "Intervalo de datas"] },
      ],
    });
  return groups;
}
