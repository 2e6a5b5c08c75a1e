// The age of a form's last activity: minutes, hours and days rounded down,
// then the date itself from a week on.
import { format } from "date-fns";
import { enUS, ptBR } from "date-fns/locale";
import type { TFunction } from "i18next";
import { inDisplayZone, parseWireTime } from "../../core/time";

const MINUTE = 60_000;

function readDate(value: Date | string): Date | null {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : value;
  return parseWireTime(value) ?? (Number.isNaN(Date.parse(value)) ? null : new Date(value));
}

export function formatActivityAge(value: Date | string, t: TFunction, language: string | undefined, now: Date = new Date()): string {
  const date = readDate(value);
  if (!date) return "—";
  // a date ahead of the clock reads as just now
  const minutes = Math.max(0, Math.floor((now.getTime() - date.getTime()) / MINUTE));
  const hours = Math.floor(minutes / 60);
  const days = Math.floor(hours / 24);
  if (minutes < 1) return t("relative_just_now", "agora há pouco");
  if (minutes < 60) return t("relative_minutes_ago", { count: minutes, defaultValue: "há {{count}} min" });
  if (hours < 24) return t("relative_hours_ago", { count: hours, defaultValue: "há {{count}}h" });
  if (days < 7) return t("relative_days_ago", { count: days, defaultValue_one: "há {{count}} dia", defaultValue_other: "há {{count}} dias", defaultValue: "há {{count}} dias" });
  try {
    return format(inDisplayZone(date), "dd MMM yyyy", { locale: (language ?? "pt-BR") === "en" ? enUS : ptBR });
  } catch {
    return "—";
  }
}
