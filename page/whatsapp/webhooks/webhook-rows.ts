import { format, formatDistanceToNow } from "date-fns";
import { enUS, ptBR } from "date-fns/locale";
import type { InboundWebhook } from "../../chat";

/** The rows a search keeps: the trimmed, lower-cased text in the channel's title, the number's name or the webhook's name. */
export function searchWebhooks(webhooks: readonly InboundWebhook[], search: string): InboundWebhook[] {
  const needle = search.trim().toLowerCase();
  if (!needle) return [...webhooks];
  return webhooks.filter((webhook) => [webhook.chat?.title, webhook.wp_number?.name, webhook.name].some((text) => text?.toLowerCase().includes(needle)));
}

/** What a row is called: its name, else the number's name (or "WhatsApp"), else the channel's title. */
export function webhookLabel(webhook: InboundWebhook, channelFallback: string): string {
  if (webhook.name) return webhook.name;
  if (webhook.type === "whatsapp") return webhook.wp_number?.name || "WhatsApp";
  return webhook.chat?.title || channelFallback;
}

const isEnglish = (language: string) => language.toLowerCase().startsWith("en");

/** "há 3 dias" / "3 days ago"; the raw value when it cannot be read. */
export function createdAge(stamp: string, language: string): string {
  const moment = new Date(stamp);
  if (Number.isNaN(moment.getTime())) return stamp;
  return formatDistanceToNow(moment, { addSuffix: true, locale: isEnglish(language) ? enUS : ptBR });
}

/** The creation moment in the removal question. */
export function createdMoment(stamp: string, language: string): string {
  const moment = new Date(stamp);
  if (Number.isNaN(moment.getTime())) return stamp;
  return isEnglish(language) ? format(moment, "MM/dd/yyyy HH:mm") : format(moment, "dd/MM/yyyy 'às' HH:mm", { locale: ptBR });
}
