import { getLocalItem, removeLocalItem, setLocalItem } from "../../core/api";

/** A pause this long after the last change writes the draft. */
export const DRAFT_DELAY_MS = 300;

export const draftKey = (chatId: string) => `chat-draft-${chatId}`;

/** The unsent text of a chat; storage that refuses gives an empty draft. */
export const readDraft = (chatId: string): string => getLocalItem(draftKey(chatId)) ?? "";

export function writeDraft(chatId: string, text: string): void {
  if (text === "") removeLocalItem(draftKey(chatId));
  else setLocalItem(draftKey(chatId), text);
}

/**
 * Writes a chat's draft once typing pauses. A write still waiting when the
 * composer goes (a switch of chats) is made at once, so the last keys are kept.
 */
export class DraftWriter {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private pending: string | null = null;

  constructor(
    private readonly chatId: string,
    private readonly delay = DRAFT_DELAY_MS,
  ) {}

  change(text: string): void {
    this.pending = text;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => this.flush(), this.delay);
  }

  flush(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    if (this.pending === null) return;
    writeDraft(this.chatId, this.pending);
    this.pending = null;
  }

  /** Sending: nothing waiting is written and the stored draft goes. */
  clear(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.pending = null;
    removeLocalItem(draftKey(this.chatId));
  }
}
