// The age of an export job: minutes, hours and days rounded to the nearest
// (halves up), then the date itself from a week on.
import type { TFunction } from "i18next";
import { parseWireTime } from "../../core/time";

export function formatJobAge(createdAt: string | null | undefined, t: TFunction, language: string, now: Date = new Date()): string {
  try {
    const date = parseWireTime(createdAt);
    if (!date) return "—";
    const minutes = Math.round((now.getTime() - date.getTime()) / 60_000);
    const hours = Math.round(minutes / 60);
    const days = Math.round(hours / 24);
    if (minutes < 1) return t("exports_page_relative_now", "agora");
    if (minutes < 60) return t("exports_page_relative_minutes", { count: minutes, defaultValue: "há {{count}} min" });
    if (hours < 24) return t("exports_page_relative_hours", { count: hours, defaultValue: "há {{count}}h" });
    if (days < 7) return t("exports_page_relative_days", { count: days, defaultValue_one: "há {{count}} dia", defaultValue_other: "há {{count}} dias", defaultValue: "há {{count}} dias" });
    return new Intl.DateTimeFormat(language, { day: "2-digit", month: "short", year: "numeric" }).format(date);
  } catch {
    return "—";
  }
}
