import type { OutgoingContent } from "../api/message-forms";
import type { ChatKind } from "../api/chat-records";
import { BROADCAST_ID, type MentionEntry } from "../mentions";

/** Lines holding only an empty list marker ("1. ", "- ") are dropped, then the text is trimmed. */
export function outgoingText(text: string): string {
  return text.replace(/^(?:\d+\. |- )(?:\n|$)/gm, "").trim();
}

/** "@all", "@todos" or "@everyone" as a whole word, with the "@" at the start or after white space. */
const BROADCAST_WORD = /(?:^|\s)@(?:all|todos|everyone)(?![\p{L}\p{N}_])/iu;

/** The mentions a message carries: none in a direct chat; a typed "@todos" names everyone in the others. */
export function outgoingMentions(text: string, entries: readonly MentionEntry[], kind: ChatKind | undefined): MentionEntry[] {
  if (kind === "direct") return [];
  if (BROADCAST_WORD.test(text) && !entries.some((entry) => entry.user_id === BROADCAST_ID)) {
    return [...entries, { type: "mention", value: "todos", user_id: BROADCAST_ID, id: "broadcast" }];
  }
  return [...entries];
}

/** The content handed to sending; null when there is nothing to send. */
export function outgoingContent(text: string, files: readonly File[], entries: readonly MentionEntry[], kind: ChatKind | undefined): OutgoingContent | null {
  const cleaned = outgoingText(text);
  if (cleaned === "" && files.length === 0) return null;
  const mentions = outgoingMentions(cleaned, entries, kind);
  return {
    ...(cleaned === "" ? {} : { text: cleaned }),
    ...(files.length === 0 ? {} : { medias: [...files] }),
    mentions: mentions.map((entry) => ({ user_id: entry.user_id })),
  };
}
