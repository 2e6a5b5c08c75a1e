import { i18n } from "../../core/translations";
import { contextType, isInvitation, notificationClass, type NotificationRecord } from "./records";

type Vars = Record<string, string>;

/** The translation of a key, or undefined where the translations do not define it. */
function translated(key: string, vars: Vars = {}): string | undefined {
  return i18n.exists(key) ? i18n.t(key, vars) : undefined;
}

const text = (value: string | null | undefined) => (typeof value === "string" && value !== "" ? value : undefined);
const actorName = (record: NotificationRecord) => text(record.context?.actor?.name) ?? text(record.context?.name);

export function notificationTitle(record: NotificationRecord): string {
  if (isInvitation(record)) return i18n.t("notifications.enterprise_invite.title", "Novo convite de empresa");
  const type = contextType(record);
  return (
    (type ? translated(`notifications.${type}.title`) : undefined) ??
    text(record.context?.title) ??
    text(record.context?.name) ??
    i18n.t("notifications.fallback_title", "Notificação")
  );
}

const MEDIA_LABELS: Record<string, string> = {
  image: "image",
  imagem: "image",
  video: "video",
  audio: "audio",
  ptt: "audio",
  voice: "audio",
  document: "document",
  documento: "document",
  sticker: "sticker",
};
const MEDIA_DEFAULTS: Record<string, string> = {
  image: "📷 Imagem",
  video: "🎥 Vídeo",
  audio: "🎤 Áudio",
  document: "📄 Documento",
  sticker: "💟 Figurinha",
};

export function notificationBody(record: NotificationRecord): string {
  const context = record.context ?? {};
  if (isInvitation(record)) {
    return i18n.t("notifications.enterprise_invite.message", {
      defaultValue: "Você foi convidado para o espaço de trabalho {{name}}",
      name: text(context.enterprise_name) ?? text(context.name) ?? "",
    });
  }
  if (notificationClass(record) === "whatsapp_lead") {
    const media = MEDIA_LABELS[(context.message_type ?? "").toLowerCase()];
    if (media) return i18n.t(`notifications.whatsapp_lead_message.media.${media}`, MEDIA_DEFAULTS[media] ?? "");
    return text(context.message) ?? i18n.t("notifications.whatsapp_lead_message.fallback_body", "Nova mensagem no WhatsApp");
  }
  const name = actorName(record) ?? "";
  const type = contextType(record);
  // A missing value reads as empty, never as the raw placeholder.
  const message = type ? translated(`notifications.${type}.message`, { name, local: text(context.local?.name) ?? "" }) : undefined;
  return message ?? text(context.message) ?? name;
}

export function whatsappLeadTitle(record: NotificationRecord): string {
  const name = text(record.context?.title) ?? text(record.context?.name) ?? i18n.t("notifications.fallback_someone", "Alguém");
  return i18n.t("notifications.whatsapp_lead_message.push_title", { defaultValue: "WhatsApp · {{name}}", name });
}

export interface WhatsappRouteOptions {
  environmentUuid?: string | null;
  environmentId?: string | number | null;
  contactId?: string | number | null;
  messageId?: string | number | null;
}

const present = (value: unknown): value is string | number => value !== null && value !== undefined && value !== "";

/** The WhatsApp inbox route of a contact (else of a card), or null without company or target. */
export function whatsappRoute(companyUuid: string | null | undefined, cardId: string | number | null | undefined, options: WhatsappRouteOptions = {}): string | null {
  const target = present(options.contactId) ? options.contactId : present(cardId) ? cardId : null;
  if (!companyUuid || target === null) return null;
  const params = new URLSearchParams();
  if (present(options.messageId)) params.set("message_id", String(options.messageId));
  let path = `/c/${companyUuid}/whatsapp/${target}`;
  if (options.environmentUuid) path = `/c/${companyUuid}/e/${options.environmentUuid}/whatsapp/${target}`;
  else if (present(options.environmentId)) params.set("env", String(options.environmentId));
  const query = params.toString();
  return query ? `${path}?${query}` : path;
}

/** The messages route of a chat, optionally jumping to a message; null without a company. */
export function chatMessagePath(companyUuid: string | null | undefined, chatId: string | number, messageId?: string | number | null): string | null {
  if (!companyUuid) return null;
  const path = `/c/${companyUuid}/chat/${chatId}/messages`;
  return present(messageId) ? `${path}?jumpTo=${messageId}` : path;
}
