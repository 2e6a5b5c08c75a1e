import { z } from "zod";
import { madeOnFirstUse } from "../../core/boot/made-on-first-use";

export interface DndSchedule {
  enabled: boolean;
  start: string;
  end: string;
  /** Weekdays, Sunday 0. */
  days: number[];
  timezone: string;
}

export interface NotificationPreferences {
  master_enabled: boolean;
  default_level: string;
  deliver_desktop: boolean;
  deliver_mobile: boolean;
  notify_whatsapp_leads: boolean;
  dnd: DndSchedule;
}

export type NotificationLevel = "all" | "mentions" | "none";

function browserZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || "America/Sao_Paulo";
  } catch {
    return "America/Sao_Paulo";
  }
}

/** Read once, the first time it is asked for (reading it makes a date formatter). */
export const defaultTimezone = madeOnFirstUse(browserZone);
export const ALL_DAYS = [0, 1, 2, 3, 4, 5, 6];

const bool = (value: unknown, fallback: boolean) => (typeof value === "boolean" ? value : fallback);
const time = (value: unknown) => (typeof value === "string" ? value : "");

export function normaliseDnd(raw: unknown): DndSchedule {
  const value = raw && typeof raw === "object" ? (raw as Record<string, unknown>) : {};
  const days = Array.isArray(value.days) ? value.days.filter((d): d is number => typeof d === "number" && Number.isInteger(d) && d >= 0 && d <= 6) : ALL_DAYS;
  const start = time(value.start);
  const end = time(value.end);
  const timezone = typeof value.timezone === "string" && value.timezone !== "" ? value.timezone : defaultTimezone();
  return { enabled: value.enabled === true && days.length > 0 && start !== "" && end !== "", start, end, days, timezone };
}

/** The stored record with every missing field at its default. */
export function normalisePreferences(raw: unknown): NotificationPreferences {
  const value = raw && typeof raw === "object" ? (raw as Record<string, unknown>) : {};
  return {
    master_enabled: bool(value.master_enabled, true),
    default_level: typeof value.default_level === "string" ? value.default_level : "all",
    deliver_desktop: bool(value.deliver_desktop, true),
    deliver_mobile: bool(value.deliver_mobile, true),
    notify_whatsapp_leads: bool(value.notify_whatsapp_leads, true),
    dnd: normaliseDnd(value.dnd),
  };
}

/** Built the first time it is asked for: the signed-in application's start parses no channel rows. */
export const channelRowSchema = madeOnFirstUse(() =>
  z.object({
    id: z.union([z.number(), z.string()]).transform(String),
    type: z.string().catch("channel"),
    title: z.string().nullish().transform((v) => v ?? ""),
    photo: z.string().nullish(),
    color: z.string().nullish(),
    notification_level: z.enum(["all", "mentions", "none"]).catch("all"),
  }),
);
export type ChannelRow = z.infer<ReturnType<typeof channelRowSchema>>;
