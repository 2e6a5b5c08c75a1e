import { i18n } from "../../core/translations";
import type { ChatMessage } from "../api/chat-records";
import { messageTime } from "../messages/grouping";
import { plainMessageText } from "../text/plain-text";

const locale = () => (i18n.language?.startsWith("en") ? "en-US" : "pt-BR");
const pad = (value: number) => String(value).padStart(2, "0");

export const shortTime = (time: number) => {
  const date = new Date(time);
  return `${pad(date.getHours())}:${pad(date.getMinutes())}`;
};

export function isSameDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

const yesterdayOf = (now: Date) => new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1);

/** A group's time: the clock today, "Ontem às" yesterday, else the day, month and clock. */
export function formatMessageTime(text: string | null | undefined, now = new Date()): string {
  const time = messageTime(text);
  if (Number.isNaN(time)) return "";
  const date = new Date(time);
  if (isSameDay(date, now)) return shortTime(time);
  if (isSameDay(date, yesterdayOf(now))) return i18n.t("chat_page.date.yesterday_at_time", { time: shortTime(time), defaultValue: "Ontem às {{time}}" });
  const month = new Intl.DateTimeFormat(locale(), { month: "short" }).format(date).replace(".", "");
  return `${pad(date.getDate())} ${month}, ${shortTime(time)}`;
}

/** A day divider's label: "Hoje", "Ontem", else the full date in the current language. */
export function formatDayLabel(text: string | null | undefined, now = new Date()): string {
  const time = messageTime(text);
  if (Number.isNaN(time)) return "";
  const date = new Date(time);
  if (isSameDay(date, now)) return i18n.t("chat_page.date.today", "Hoje");
  if (isSameDay(date, yesterdayOf(now))) return i18n.t("chat_page.date.yesterday", "Ontem");
  return new Intl.DateTimeFormat(locale(), { day: "2-digit", month: "long", year: "numeric" }).format(date);
}

type System = { kind?: string; new_value?: unknown; target?: { name?: string | null } | null };

/** The line of a system message, or null for a kind this page does not know. */
export function systemText(message: ChatMessage): string | null {
  const system = (message.system ?? {}) as System;
  const someone = i18n.t("someone_text", "Alguém");
  const actor = message.author?.name || someone;
  const target = system.target?.name || someone;
  switch (system.kind) {
    case "member_added":
      return i18n.t("chat.system.member_added", { actor, target, defaultValue: "{{actor}} adicionou {{target}} ao canal" });
    case "member_removed":
      return i18n.t("chat.system.member_removed", { actor, target, defaultValue: "{{actor}} removeu {{target}} do canal" });
    case "chat_renamed":
      return i18n.t("chat.system.chat_renamed", { actor, name: typeof system.new_value === "string" ? system.new_value : "", defaultValue: '{{actor}} renomeou o canal para "{{name}}"' });
    case "chat_description_updated":
      return i18n.t("chat.system.chat_description_updated", { actor, defaultValue: "{{actor}} atualizou a descrição do canal" });
    case "chat_visibility_updated": {
      const isPrivate = String(system.new_value ?? "").toLowerCase() === "private";
      const visibility = isPrivate ? i18n.t("private", "Privado") : i18n.t("public", "Público");
      return i18n.t("chat.system.chat_visibility_updated", { actor, visibility, defaultValue: "{{actor}} mudou a visibilidade para {{visibility}}" });
    }
    default:
      return null;
  }
}

/** A quoted parent's text without its markup, cut to 120 characters. */
export const quoteText = (text: string | null | undefined) => {
  const value = plainMessageText(text ?? "");
  return value.length > 120 ? `${value.slice(0, 120)}…` : value;
};
