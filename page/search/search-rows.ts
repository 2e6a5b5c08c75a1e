import { plainMessageText } from "../chat";
import type { ChatHit, MessageHit } from "./search-api";

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

const filled = (value: string | null | undefined): value is string => typeof value === "string" && value.trim() !== "";
const readable = (value: string | null | undefined): value is string => filled(value) && !UUID.test(value.trim());

/** An icon that is a picture address rather than an emoji or a word. */
export function looksLikeAddress(icon: string | null | undefined): boolean {
  return filled(icon) && (icon.startsWith("http") || icon.startsWith("/") || icon.includes("."));
}

/** The environment's colour at 13% opacity, for the chip behind its name. */
export function chipBackground(color: string | null | undefined): string {
  return `${filled(color) ? color : "#a1a1aa"}22`;
}

/** A chat's title: an environment's chat leads with the board, others with their own name; never a bare uuid. */
export function chatTitle(chat: Pick<ChatHit, "name" | "chat_type" | "environment">): string {
  const environmentName = chat.environment?.name;
  const order = chat.chat_type === "environment" ? [environmentName, chat.name] : [chat.name, environmentName];
  const found = order.find(readable);
  if (found) return found;
  return chat.chat_type === "environment" ? "Ambiente sem nome" : "Sem nome";
}

/** The environment line under a chat's title, when it says something the title does not. */
export function chatSubtitle(chat: Pick<ChatHit, "name" | "chat_type" | "environment">): string | null {
  const environmentName = chat.environment?.name;
  return readable(environmentName) && environmentName !== chatTitle(chat) ? environmentName : null;
}

export function messageChatName(message: MessageHit): string {
  return [message.chat.name, message.chat.environment?.name].find(readable) ?? "Sem nome";
}

const ATTACHMENT_LABELS: Record<string, string> = { image: "Imagem", video: "Vídeo", audio: "Áudio", file: "Arquivo" };

/** What a message says: its text without markup, else its attachment's kind, else null ("Mensagem sem texto"). */
export function messageText(message: MessageHit): string | null {
  const text = plainMessageText(message.content ?? "");
  if (filled(text)) return text;
  const type = message.attachment?.type;
  if (filled(type)) return ATTACHMENT_LABELS[type] ?? "Anexo";
  return null;
}

/** First letters of the first two words, upper case; "?" without a name. */
export function initials(name: string | null | undefined): string {
  const words = (name ?? "").trim().split(/\s+/).filter(Boolean).slice(0, 2);
  return words.length === 0 ? "?" : words.map((word) => word[0]!.toUpperCase()).join("");
}

/** The extension without its dot, lower case; from the name's last dot when none is given. */
export function fileExtension(file: { extension?: string | null; name?: string | null }): string {
  if (filled(file.extension)) return file.extension.replace(/^\./, "").toLowerCase();
  const name = file.name ?? "";
  const dot = name.lastIndexOf(".");
  return dot >= 0 ? name.slice(dot + 1).toLowerCase() : "";
}

const VIDEO = new Set(["mp4", "mov", "avi", "mkv", "webm", "m4v", "3gp"]);
const AUDIO = new Set(["mp3", "wav", "ogg", "m4a", "aac", "flac", "opus"]);

export type FileKind = "image" | "video" | "audio" | "file" | "input" | (string & {});

export function fileKind(file: { kind?: string | null; is_image?: boolean | null; extension?: string | null; name?: string | null }, isInput = false): FileKind {
  if (isInput) return "input";
  if (filled(file.kind)) return file.kind;
  if (file.is_image) return "image";
  const extension = fileExtension(file);
  if (VIDEO.has(extension)) return "video";
  if (AUDIO.has(extension)) return "audio";
  return "file";
}
