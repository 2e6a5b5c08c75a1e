/** A burst of read requests within this long ends in one call, for the last message. */
export const READ_MARK_DELAY_MS = 700;

export interface ReadMark {
  chatId: string;
  messageId: string;
}

/**
 * Debounces read marks: a request replaces the waiting one and restarts the
 * timer; `flush` sends a waiting one at once (changing chats, leaving),
 * `cancel` drops it.
 */
export class ReadMarker {
  private waiting: ReadMark | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;

  /** Where a mark goes; the timeline points it at its newest mark-read call. */
  send: (mark: ReadMark) => void = () => undefined;

  request(mark: ReadMark): void {
    this.waiting = mark;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => this.flush(), READ_MARK_DELAY_MS);
  }

  /** Drops a waiting mark (the user marked the chat unread meanwhile). */
  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.waiting = null;
  }

  flush(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    const mark = this.waiting;
    this.waiting = null;
    if (mark) this.send(mark);
  }
}
