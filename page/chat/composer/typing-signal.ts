/** While typing goes on, "typing" is repeated at most this often. */
export const TYPING_REPEAT_MS = 3_000;
/** The pause after the last key that ends "typing". */
export const TYPING_IDLE_MS = 2_000;

/**
 * Tells the other members when the user types: true at most once per 3 s
 * while keys keep coming, false 2 s after the last key or when stopped.
 */
export class TypingSignal {
  private lastTrueAt: number | null = null;
  private signalled = false;
  private idle: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly send: (isTyping: boolean) => void,
    private readonly now: () => number = Date.now,
  ) {}

  keystroke(): void {
    const at = this.now();
    if (!this.signalled || this.lastTrueAt === null || at - this.lastTrueAt >= TYPING_REPEAT_MS) {
      this.lastTrueAt = at;
      this.signalled = true;
      this.send(true);
    }
    if (this.idle !== null) clearTimeout(this.idle);
    this.idle = setTimeout(() => this.stop(), TYPING_IDLE_MS);
  }

  stop(): void {
    if (this.idle !== null) clearTimeout(this.idle);
    this.idle = null;
    if (!this.signalled) return;
    this.signalled = false;
    this.lastTrueAt = null;
    this.send(false);
  }
}
