import { WP_EDIT_WINDOW_MS } from "../composer/wp-limits";
import type { WpMessage } from "../api/wp-records";

const MEDIA_TYPES = new Set(["image", "video", "audio", "document", "sticker"]);

/** Replies, reactions and the menu wait until a message has gone. */
export const isSettled = (message: WpMessage) => message.status !== "pending" && message.status !== "failed";

/** An own text, gone out, not older than the edit window (a message without a date counts as recent). */
export function mayEdit(message: WpMessage, now: number): boolean {
  if (message.side !== "me" || message.isSystem || message.type === "not_supported" || message.text.trim() === "" || !isSettled(message)) return false;
  if (!message.date) return true;
  const sent = new Date(message.date).getTime();
  return Number.isNaN(sent) || now - sent < WP_EDIT_WINDOW_MS;
}

/** The address "Baixar" saves: the original of a picture, else the message's media. */
export function downloadAddress(message: WpMessage): string | null {
  if (!MEDIA_TYPES.has(message.type)) return null;
  return (message.type === "image" ? message.mediaUrls?.original : undefined) ?? message.mediaUrl ?? null;
}

/** The addresses a picture tries in turn, skipping empty and repeated ones. */
export function imageSources(message: Pick<WpMessage, "mediaUrls" | "mediaUrl">): string[] {
  const candidates = [message.mediaUrls?.["750"], message.mediaUrls?.["1500"], message.mediaUrls?.original, message.mediaUrl];
  return candidates.filter((url, index): url is string => typeof url === "string" && url !== "" && candidates.indexOf(url) === index);
}

/** The author of a quoted message as the quote block names it. */
export const quoteAuthor = (isMine: boolean, contactName: string | null | undefined) => (isMine ? "Você" : contactName || "Cliente");
