import { i18n } from "../../core/translations";

export const DAY_KEYS: [string, string][] = [
  ["sunday", "Domingo"],
  ["monday", "Segunda"],
  ["tuesday", "Terça"],
  ["wednesday", "Quarta"],
  ["thursday", "Quinta"],
  ["friday", "Sexta"],
  ["saturday", "Sábado"],
];

/** The sentence under the schedule: when it silences, on which days. */
export function dndSummary(start: string, end: string, days: number[]): string {
  if (!start || !end) return i18n.t("dnd_summary_no_times", "Escolha o horário de início e de fim.");
  if (days.length === 0) return i18n.t("dnd_summary_no_days", "Escolha pelo menos um dia.");
  let daysText: string;
  if (days.length === 7) daysText = i18n.t("dnd_summary_every_day", "todos os dias");
  else {
    const labels = [...days].sort((a, b) => a - b).map((d) => i18n.t(DAY_KEYS[d]![0], DAY_KEYS[d]![1]));
    let language = i18n.language || "pt-BR";
    try {
      new Intl.ListFormat(language);
    } catch {
      language = "pt-BR";
    }
    daysText = new Intl.ListFormat(language, { style: "long", type: "conjunction" }).format(labels);
  }
  const vars = { start, end, days: daysText };
  return end <= start
    ? i18n.t("dnd_summary_overnight", { defaultValue: "Suas notificações ficam silenciadas das {{start}} às {{end}} da manhã seguinte, {{days}}.", ...vars })
    : i18n.t("dnd_summary", { defaultValue: "Suas notificações ficam silenciadas das {{start}} às {{end}}, {{days}}.", ...vars });
}
