import type { ScheduledMessage } from "../api/chat-records";
import { byLatest, clockTime, longDay, readInstant, relativeDay, shortDay } from "./scheduled-time";

type Translate = (key: string, fallback: string, options?: Record<string, unknown>) => string;

const scheduledMoment = (message: ScheduledMessage) => readInstant(message.scheduled_at);
const sentMoment = (message: ScheduledMessage) => readInstant(message.scheduled_at) ?? readInstant(message.sent_at) ?? readInstant(message.original_scheduled_at);

export interface DayGroup {
  title: string;
  messages: ScheduledMessage[];
}

const RELATIVE: Record<"today" | "tomorrow" | "yesterday", [string, string]> = {
  today: ["date.today", "Hoje"],
  tomorrow: ["date.tomorrow", "Amanhã"],
  yesterday: ["date.yesterday", "Ontem"],
};

function dayTitle(moment: Date | null, now: Date, language: string, t: Translate): string {
  if (!moment) return "";
  const relative = relativeDay(moment, now);
  return relative ? t(...RELATIVE[relative]) : longDay(moment, language);
}

/** The waiting tab: everything not sent (failed included), latest first, under day titles in order of first appearance. */
export function waitingGroups(messages: readonly ScheduledMessage[], now: Date, language: string, t: Translate): DayGroup[] {
  const groups: DayGroup[] = [];
  for (const message of messages.filter((m) => m.schedule_status !== "sent").sort(byLatest(scheduledMoment))) {
    const title = dayTitle(scheduledMoment(message), now, language, t);
    const group = groups.find((g) => g.title === title);
    if (group) group.messages.push(message);
    else groups.push({ title, messages: [message] });
  }
  return groups;
}

export const sentMessages = (messages: readonly ScheduledMessage[]) => messages.filter((m) => m.schedule_status === "sent").sort(byLatest(sentMoment));

export const waitingCount = (messages: readonly ScheduledMessage[]) => messages.filter((m) => m.schedule_status !== "sent").length;

/** A row's time: "Hoje", "Amanhã", "Ontem", a weekday of this week or "dd/MM", then " - HH:mm". */
export function rowTime(message: ScheduledMessage, now: Date, language: string, t: Translate): string {
  const moment = message.schedule_status === "sent" ? sentMoment(message) : scheduledMoment(message);
  if (!moment) return "";
  const relative = relativeDay(moment, now);
  const day = relative ? t(...RELATIVE[relative]) : shortDay(moment, now, language);
  return `${day} - ${clockTime(moment)}`;
}

/** Only a voice note: nothing to edit but its time. */
export const isVoiceOnly = (message: ScheduledMessage) => Boolean(message.content.audio) && message.content.text.trim() === "" && message.content.medias.length === 0;

/** What a row says of the message. */
export function rowPreview(message: ScheduledMessage, t: Translate): { text: string; audio: boolean } {
  const { content } = message;
  if (content.audio) {
    const seconds = content.audio.duration ?? content.audio_duration;
    return {
      audio: true,
      text: seconds ? t("preview.audio_with_duration", "Áudio ({{seconds}}s)", { seconds: Math.round(seconds) }) : t("preview.audio", "Áudio"),
    };
  }
  if (content.medias.length > 0) {
    if (content.text) return { audio: false, text: content.text };
    return { audio: false, text: content.medias.length === 1 ? t("preview.one_file", "1 arquivo") : t("preview.many_files", "{{count}} arquivos", { count: content.medias.length }) };
  }
  if (content.text) return { audio: false, text: content.text };
  if (content.audio_duration) return { audio: true, text: t("preview.audio", "Áudio") };
  return { audio: false, text: t("preview.message", "Mensagem") };
}
