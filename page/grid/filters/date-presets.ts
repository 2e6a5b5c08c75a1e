import {
  addDays,
  addMonths,
  endOfDay,
  endOfMonth,
  endOfWeek,
  endOfYear,
  startOfDay,
  startOfMonth,
  startOfWeek,
  startOfYear,
  subDays,
  subMonths,
  subWeeks,
} from "date-fns";

export interface DateRangePreset {
  id: string;
  label: string;
  from: Date;
  to: Date;
}

const LABELS: Readonly<Record<string, string>> = {
  today: "Hoje",
  yesterday: "Ontem",
  this_week: "Esta semana",
  last_week: "Semana passada",
  last_7_days: "Últimos 7 dias",
  last_15_days: "Últimos 15 dias",
  last_30_days: "Últimos 30 dias",
  next_7_days: "Próximos 7 dias",
  next_15_days: "Próximos 15 dias",
  next_30_days: "Próximos 30 dias",
  this_month: "Este mês",
  last_month: "Mês passado",
  next_month: "Próximo mês",
  this_year: "Este ano",
};

/** The ranges the date pickers offer, from the start of their first day to the end of their last; weeks begin on Sunday. */
export function dateRangePresets(today: Date, t: (key: string, fallback: string) => string = (_key, fallback) => fallback): DateRangePreset[] {
  const day = startOfDay(today);
  const range = (id: string, from: Date, to: Date): DateRangePreset => ({ id, label: t(id, LABELS[id]!), from: startOfDay(from), to: endOfDay(to) });
  const lastWeek = subWeeks(day, 1);
  return [
    range("today", day, day),
    range("yesterday", subDays(day, 1), subDays(day, 1)),
    range("this_week", startOfWeek(day), endOfWeek(day)),
    range("last_week", startOfWeek(lastWeek), endOfWeek(lastWeek)),
    range("last_7_days", subDays(day, 6), day),
    range("last_15_days", subDays(day, 14), day),
    range("last_30_days", subDays(day, 29), day),
    range("next_7_days", day, addDays(day, 6)),
    range("next_15_days", day, addDays(day, 14)),
    range("next_30_days", day, addDays(day, 29)),
    range("this_month", startOfMonth(day), endOfMonth(day)),
    range("last_month", startOfMonth(subMonths(day, 1)), endOfMonth(subMonths(day, 1))),
    range("next_month", startOfMonth(addMonths(day, 1)), endOfMonth(addMonths(day, 1))),
    range("this_year", startOfYear(day), endOfYear(day)),
  ];
}
