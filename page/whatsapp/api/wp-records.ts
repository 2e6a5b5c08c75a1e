import { generateUuid } from "../../core/db";
import { cleanFileName } from "../../desktop-bridge";
import { inDisplayZone, parseWireTime } from "../../core/time";
import type { WpDeliveryStatus } from "./delivery-state";

/** A record as the service sends it: keys are spelled loosely, so it is read field by field. */
export type WireRecord = Record<string, unknown>;

export type WpType = "text" | "image" | "video" | "audio" | "document" | "sticker" | "system" | "not_supported";

export interface WpNumber {
  id: number;
  name: string;
  phone_number: string;
  environment_id: number;
  default_pipeline_id: number | null;
  send_attendant_name: boolean;
  provider: string;
  status: string;
  connected_phone?: string | null;
}

export interface WpActiveConversation {
  id: string;
  wp_number_id: string;
  status?: unknown;
  last_message_at?: unknown;
}

export interface WpLastMessage {
  lastmessageat?: unknown;
  direction?: unknown;
  type?: unknown;
  content?: unknown;
  status?: unknown;
  read?: unknown;
  side?: unknown;
  from_me?: unknown;
}

export interface WpPlace {
  id?: unknown;
  name?: unknown;
  color?: unknown;
  photo?: unknown;
}

export interface WpContact extends WireRecord {
  id: string;
  name: string;
  phone: string;
  email?: unknown;
  profile_picture: string;
  created_at: string;
  unread: number;
  unreadcount: number;
  card_id?: unknown;
  card_uuid?: unknown;
  card_status?: unknown;
  card_deleted_at?: unknown;
  card_deleted: boolean;
  pipeline?: (WpPlace & { environment?: WpPlace | null; column?: WpPlace | null }) | null;
  environment: WpPlace | null;
  column: WpPlace | null;
  active_conversation?: WpActiveConversation | null;
  last_message?: WpLastMessage | null;
}

export interface WpContactPage {
  data: WpContact[];
  meta: { current_page: number; last_page: number };
}

export interface WpConversation {
  id: string | number;
  status: "open" | "waiting" | "resolved" | string;
  is_current: boolean;
  resolved_at: string | null;
  unread_count?: number;
  card_id?: string | number;
  last_message_at?: string;
}

/** One page of a thread as the service sends it; the messages stay wire records (newest first). */
export interface WpThreadPage {
  data: {
    messages: WireRecord[];
    conversations?: WpConversation[];
    conversation_id?: string | number | null;
    number_id?: string | number | null;
    contact?: { id?: unknown; name?: unknown; phone?: unknown; profile_picture?: unknown } | null;
    card?: { id?: unknown; uuid?: unknown; deleted_at?: unknown; pipeline?: unknown } | null;
    backfilling?: boolean;
    has_more?: boolean;
    next_cursor?: string | null;
    /** The service answered without data: the card has no phone to write to. */
    missing?: boolean;
  };
}

export interface WpQuotedMessage {
  id: string;
  isMine: boolean;
  type: WpType;
  text: string;
}

export interface WpReactions {
  me?: { emoji: string; timestamp?: unknown } | null;
  contact?: { emoji: string } | null;
}

export interface WpMessage {
  id: string;
  side: "me" | "client";
  type: WpType;
  text: string;
  time: string;
  date?: string;
  read: boolean;
  status: WpDeliveryStatus;
  mediaUrl?: string;
  mediaUrls?: Record<string, string>;
  isSystem: boolean;
  systemEvent?: string;
  isCurrentConversation: boolean;
  quotedMessageId?: string;
  quotedMessage?: WpQuotedMessage;
  editedAt: string | null;
  reactions: WpReactions | null;
  errorCode: string | null;
  errorMessage: string | null;
  /** The id this page gave the message when it sent it, echoed back by the service. */
  clientMessageId?: string;
  /** A document's name, made safe to save under. */
  fileName?: string;
  /** Local object URL of a file picked on this device, released when the message leaves the list. */
  objectUrl?: string;
  /** Sends a failed page-made message again. */
  retry?: () => void;
}

const isRecord = (value: unknown): value is WireRecord => typeof value === "object" && value !== null && !Array.isArray(value);
const asText = (value: unknown) => (typeof value === "string" ? value : "");
const present = (value: unknown) => value !== undefined && value !== null;

export function normalizeWpType(type: unknown): WpType {
  const word = String(type ?? "").toLowerCase();
  switch (word) {
    case "":
    case "text":
    case "conversation":
    case "chat":
      return "text";
    case "image":
    case "imagem":
      return "image";
    case "video":
      return "video";
    case "audio":
    case "ptt":
    case "voice":
      return "audio";
    case "document":
    case "documento":
      return "document";
    case "sticker":
      return "sticker";
    case "system":
      return "system";
    default:
      return "not_supported";
  }
}

const STATUS_WORDS = new Set(["pending", "sent", "delivered", "read", "failed"]);
const STATUS_NUMBERS: Record<string, WpDeliveryStatus> = { "0": "pending", "1": "sent", "2": "delivered", "3": "read" };

export function normalizeWpStatus(status: unknown, read: boolean): WpDeliveryStatus {
  const word = String(status ?? "").toLowerCase();
  if (STATUS_WORDS.has(word)) return word as WpDeliveryStatus;
  const numbered = STATUS_NUMBERS[word];
  if (numbered) return numbered;
  return read ? "read" : "sent";
}

export const WP_NOT_SUPPORTED_TEXT = "Formato de mensagem não suportado pelo sistema.";

const MEDIA_LABELS: Partial<Record<WpType, string>> = {
  image: "📷 Imagem",
  video: "🎥 Vídeo",
  audio: "🎤 Áudio",
  document: "📄 Documento",
  sticker: "Figurinha",
};

export function wpMediaLabel(type: WpType | string): string {
  return MEDIA_LABELS[type as WpType] ?? "Mensagem";
}

export function wpPreviewText(message: Pick<WpMessage, "text" | "type">): string {
  return message.text || wpMediaLabel(message.type);
}

export function isConversationClosedEvent(event: unknown): boolean {
  return event === "conversation_closed" || event === "conversation_ended";
}

function parseJsonObject(value: unknown): WireRecord | null {
  if (isRecord(value)) return value;
  if (typeof value !== "string") return null;
  try {
    const parsed: unknown = JSON.parse(value);
    return isRecord(parsed) ? parsed : null;
  } catch {
    return null;
  }
}

function systemText(wire: WireRecord): { text: string; event?: string } {
  const source = wire.content ?? wire.text ?? "{}";
  const object = parseJsonObject(source);
  const event = typeof object?.event === "string" ? object.event : undefined;
  if (isConversationClosedEvent(event)) return { text: "Atendimento encerrado", event };
  if (event === "conversation_started") return { text: "Atendimento iniciado", event };
  if (typeof object?.text === "string") return { text: object.text, event };
  if (typeof wire.content === "string") return { text: wire.content, event };
  return { text: asText(wire.text), event };
}

function bodyText(wire: WireRecord): string {
  const message = wire.message;
  const nested = isRecord(message) ? message : {};
  const extended = isRecord(nested.extendedTextMessage) ? nested.extendedTextMessage : {};
  for (const candidate of [wire.content, wire.text, wire.body, message, nested.conversation, extended.text]) {
    if (typeof candidate === "string") return candidate;
  }
  return "";
}

const pad = (value: number) => String(value).padStart(2, "0");

function readMoment(wire: WireRecord): { time: string; date?: string } {
  const raw = [wire.created_at, wire.timestamp, wire.messageTimestamp].find(present);
  if (raw === undefined) return { time: asText(wire.time) };
  const moment = typeof raw === "number" ? new Date(raw * 1000) : parseWireTime(String(raw));
  if (!moment || Number.isNaN(moment.getTime())) return { time: String(raw) };
  const shown = inDisplayZone(moment);
  return { time: `${pad(shown.getHours())}:${pad(shown.getMinutes())}`, date: moment.toISOString() };
}

function isOutgoing(wire: WireRecord): boolean {
  const key = isRecord(wire.key) ? wire.key : {};
  return (
    wire.side === "me" ||
    wire.side === "sent" ||
    wire.from_me === true ||
    wire.from_me === 1 ||
    wire.fromMe === true ||
    key.fromMe === true
  );
}

function mediaUrlsOf(value: unknown): Record<string, string> | undefined {
  const object = parseJsonObject(value);
  if (!object) return undefined;
  return Object.fromEntries(Object.entries(object).filter((entry): entry is [string, string] => typeof entry[1] === "string"));
}

function quotedOf(value: unknown): WpQuotedMessage | undefined {
  if (!isRecord(value)) return undefined;
  const type = normalizeWpType(value.type);
  return {
    id: String(value.id ?? ""),
    isMine: value.direction === "outbound" || value.from_me === true,
    type,
    text: asText(value.content) || wpMediaLabel(type),
  };
}

function textOrNull(value: unknown): string | null {
  return present(value) ? String(value) : null;
}

/** The page's own form of a wire message. */
export function normalizeWpMessage(wire: WireRecord): WpMessage {
  const key = isRecord(wire.key) ? wire.key : {};
  const rawId = present(wire.id) ? wire.id : key.id;
  const type = normalizeWpType(wire.type);
  const system = type === "system" ? systemText(wire) : undefined;
  const text = type === "not_supported" ? WP_NOT_SUPPORTED_TEXT : system ? system.text : bodyText(wire);
  const wireStatus = String(wire.status ?? "");
  const read = present(wire.read) ? Boolean(wire.read) : wireStatus === "READ" || wireStatus === "read" || wire.status === 3;
  const mediaUrl = [wire.media_url, wire.mediaUrl, wire.url].find((value) => typeof value === "string" && value !== "");
  const message: WpMessage = {
    id: present(rawId) ? String(rawId) : generateUuid(),
    side: isOutgoing(wire) ? "me" : "client",
    type,
    text,
    ...readMoment(wire),
    read,
    status: normalizeWpStatus(wire.status, read),
    isSystem: type === "system",
    isCurrentConversation: present(wire.is_current_conversation) ? Boolean(wire.is_current_conversation) : true,
    editedAt: textOrNull(wire.edited_at),
    reactions: isRecord(wire.reactions) ? (wire.reactions as WpReactions) : null,
    errorCode: textOrNull(wire.error_code),
    errorMessage: textOrNull(wire.error_message),
  };
  if (typeof mediaUrl === "string") message.mediaUrl = mediaUrl;
  const mediaUrls = mediaUrlsOf(wire.media_urls);
  if (mediaUrls) message.mediaUrls = mediaUrls;
  if (system?.event) message.systemEvent = system.event;
  if (typeof wire.client_message_id === "string" && wire.client_message_id !== "") message.clientMessageId = wire.client_message_id;
  const fileName = typeof wire.file_name === "string" && wire.file_name !== "" ? cleanFileName(wire.file_name) : undefined;
  if (fileName) message.fileName = fileName;
  else if (type === "document" && message.mediaUrl) message.fileName = wpFileNameFromUrl(message.mediaUrl);
  if (present(wire.quoted_message_id)) message.quotedMessageId = String(wire.quoted_message_id);
  const quoted = quotedOf(wire.quoted_message);
  if (quoted) message.quotedMessage = quoted;
  return message;
}

function placeOf(value: unknown): WpPlace | null {
  return isRecord(value) ? (value as WpPlace) : null;
}

function activeConversationOf(row: WireRecord): WpActiveConversation | null | undefined {
  const compact = row.activeconversation;
  if (isRecord(compact)) {
    return {
      id: String(compact.id ?? ""),
      wp_number_id: String(compact.wpnumberid ?? ""),
      status: compact.status,
      last_message_at: compact.lastmessageat,
    };
  }
  const full = row.active_conversation;
  if (!isRecord(full)) return full === null ? null : undefined;
  return { ...full, id: String(full.id ?? ""), wp_number_id: String(full.wp_number_id ?? "") };
}

/** A conversation-list row with its canonical keys filled from either spelling. */
export function normalizeWpContact(row: WireRecord): WpContact {
  const pipeline = isRecord(row.pipeline) ? row.pipeline : null;
  const card = isRecord(row.card) ? row.card : {};
  const unread = Number(row.unreadcount ?? row.unread ?? 0) || 0;
  const contact: WpContact = {
    ...row,
    id: String(row.id ?? ""),
    name: asText(row.name),
    phone: asText(row.phone),
    profile_picture: asText(row.profilepicture ?? row.profile_picture),
    created_at: asText(row.createdat ?? row.created_at),
    unread,
    unreadcount: unread,
    card_deleted:
      present(row.card_deleted_at) ||
      present(row.deleted_at) ||
      present(card.deleted_at) ||
      row.card_deleted === true ||
      row.is_deleted === true,
    pipeline: pipeline as WpContact["pipeline"],
    environment: placeOf(pipeline?.environment) ?? placeOf(row.environment),
    column: placeOf(pipeline?.column) ?? placeOf(row.column),
  };
  const active = activeConversationOf(row);
  if (active !== undefined) contact.active_conversation = active;
  return contact;
}

/** Initials for an avatar: the first letters of at most two words. */
export function wpInitials(name: string | null | undefined): string {
  const words = String(name ?? "").trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return "WA";
  return words
    .slice(0, 2)
    .map((word) => word[0]!.toUpperCase())
    .join("");
}

/** A video over the provider's limit is refused with 422 naming 16 MB. */
export function isVideoTooLargeError(error: unknown): boolean {
  if (!isRecord(error)) return false;
  return error.status === 422 && /16\s?MB/i.test(String(error.message ?? ""));
}

/** The last path segment of a URL, decoded and made safe to save under; "Arquivo" without one. */
export function wpFileNameFromUrl(url: string | null | undefined): string {
  try {
    const segment = new URL(String(url ?? "")).pathname.split("/").filter(Boolean).pop();
    if (!segment) return "Arquivo";
    let decoded = segment;
    try {
      decoded = decodeURIComponent(segment);
    } catch {
      // A malformed escape keeps the raw segment.
    }
    return cleanFileName(decoded);
  } catch {
    return "Arquivo";
  }
}

const dayStart = (moment: Date) => new Date(moment.getFullYear(), moment.getMonth(), moment.getDate()).getTime();

/** A list time: "HH:mm" today, "Ontem", "Anteontem", else "dd/MM/yyyy". */
export function formatWpListTime(value: unknown, now = new Date()): string {
  if (value === undefined || value === null || value === "") return "";
  const text = String(value);
  const read = parseWireTime(text);
  if (!read) return /(\d{1,2}:\d{2})/.exec(text)?.[1] ?? "";
  const moment = inDisplayZone(read);
  const days = Math.round((dayStart(inDisplayZone(now)) - dayStart(moment)) / 86_400_000);
  if (days === 0) return `${pad(moment.getHours())}:${pad(moment.getMinutes())}`;
  if (days === 1) return "Ontem";
  if (days === 2) return "Anteontem";
  return `${pad(moment.getDate())}/${pad(moment.getMonth() + 1)}/${moment.getFullYear()}`;
}
