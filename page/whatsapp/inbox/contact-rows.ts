import { normalizeWpStatus, formatWpListTime, type WpContact, type WpMessage } from "../api/wp-records";
import type { WpDeliveryStatus } from "../api/delivery-state";
import { isOutgoingDirection } from "../live/thread-cache";
import { parseWireTime } from "../../core/time";

/** A row's last activity: its newest message, else its conversation's, else its creation; 0 when unknown. */
export function wpContactActivityTime(row: WpContact): number {
  const compact = row.activeconversation as { lastmessageat?: unknown } | undefined;
  const raw = [row.last_message?.lastmessageat, row.active_conversation?.last_message_at, compact?.lastmessageat, row.created_at, row.createdat].find(
    (value) => value !== undefined && value !== null && value !== "",
  );
  if (raw === undefined) return 0;
  return parseWireTime(String(raw))?.getTime() ?? 0;
}

/** Lower case without accents, for matching what people type against names. */
export function searchForm(text: unknown): string {
  return String(text ?? "")
    .normalize("NFKD")
    .replace(/\p{M}/gu, "")
    .toLowerCase();
}

/** How well a row matches the query: its name first, then its phone, then its environment's name. */
export function contactScore(row: WpContact, query: string, environmentName: string): number {
  const q = searchForm(query.trim());
  if (q === "") return 0;
  const name = searchForm(row.name);
  const phone = searchForm(row.phone);
  const environment = searchForm(environmentName);
  if (name.startsWith(q)) return 3;
  if (phone.startsWith(q)) return 2.5;
  if (name.includes(q)) return 2;
  if (environment.startsWith(q)) return 1.5;
  if (environment.includes(q) || phone.includes(q)) return 1;
  return 0;
}

/** Newest activity first; with a search, the better matches first and the rows matching nothing last. */
export function rankContacts(rows: WpContact[], query: string, environmentNameOf: (row: WpContact) => string): WpContact[] {
  const scored = rows.map((row) => ({ row, score: contactScore(row, query, environmentNameOf(row)), time: wpContactActivityTime(row) }));
  scored.sort((a, b) => b.score - a.score || b.time - a.time);
  return scored.map((entry) => entry.row);
}

interface Person {
  id?: unknown;
  user_id?: unknown;
}

/** Whether the person is among the row's responsible people, in whichever form the service sent them. */
export function isResponsible(row: WpContact, userId: number): boolean {
  const same = (value: unknown) => value !== undefined && value !== null && Number(value) === userId;
  const lead = row.responsable_user as Person | undefined | null;
  if (same(lead?.id)) return true;
  const lists = [row.responsibles, row.responsable].filter(Array.isArray) as Person[][];
  return lists.some((list) => list.some((person) => same(person.user_id) || same(person.id)));
}

/** The environment a row belongs to: its own, else its card column's. */
export function rowEnvironmentId(row: WpContact): string | null {
  const id = row.environment?.id ?? row.pipeline?.environment?.id;
  return id === undefined || id === null ? null : String(id);
}

export interface WpRowData {
  preview: string;
  isSystemPreview: boolean;
  time: string;
  /** The mark of an own last message; none for the contact's or a system preview. */
  mark: WpDeliveryStatus | null;
}

const PREVIEW_LABELS: Record<string, string> = {
  audio: "🎙️ Áudio",
  ptt: "🎙️ Áudio",
  voice: "🎙️ Áudio",
  image: "📷 Imagem",
  imagem: "📷 Imagem",
  video: "🎥 Vídeo",
  document: "📄 Documento",
  documento: "📄 Documento",
  sticker: "💟 Figurinha",
  not_supported: "⚠️ Mensagem não suportada pelo sistema",
};

function systemPreview(content: unknown): { text: string } | null {
  if (typeof content !== "string") return null;
  try {
    const object = JSON.parse(content) as { event?: unknown; text?: unknown } | null;
    if (!object || typeof object !== "object" || typeof object.event !== "string") return null;
    if (object.event === "conversation_closed" || object.event === "conversation_ended") return { text: "Atendimento encerrado" };
    if (object.event === "conversation_started") return { text: "Atendimento iniciado" };
    return { text: typeof object.text === "string" ? object.text : content };
  } catch {
    return null;
  }
}

/** What a row shows of its newest message, preferring one this page sent and the service has not listed yet. */
export function wpContactRowData(row: WpContact, localMessages: WpMessage[] = []): WpRowData {
  const lastLocal = localMessages[localMessages.length - 1];
  const activity = wpContactActivityTime(row);
  const local = lastLocal && (!row.last_message?.lastmessageat || Date.parse(lastLocal.date ?? "") >= activity) ? lastLocal : undefined;
  const last = row.last_message;
  if (!local && !last) return { preview: "Clique para ver as mensagens", isSystemPreview: false, time: formatWpListTime(row.active_conversation?.last_message_at), mark: null };
  const type = String(local ? local.type : (last?.type ?? "text")).toLowerCase();
  const content = local ? local.text : last?.content;
  const system = type === "system" ? (systemPreview(content) ?? { text: String(content ?? "") }) : systemPreview(content);
  const mine = local
    ? true
    : isOutgoingDirection(last?.direction) || last?.side === "me" || last?.side === "sent" || last?.from_me === true || last?.from_me === 1;
  const read = local ? local.read : last?.read !== undefined ? Boolean(last.read) : last?.status === "read" || String(last?.status) === "3";
  const mark = system || !mine ? null : local ? (local.status ?? "sent") : normalizeWpStatus(last?.status, read);
  return {
    preview: system ? system.text : (PREVIEW_LABELS[type] ?? String(content ?? "")),
    isSystemPreview: system !== null,
    time: local ? local.time : formatWpListTime(last?.lastmessageat ?? row.active_conversation?.last_message_at),
    mark,
  };
}
