/**
 * Saves per key, one at a time, always with the newest payload: a payload
 * that arrives while a save of its key runs waits, replacing any older waiting
 * one, and is sent when that save ends.
 */
export class KeyedSaveQueue<P> {
  private readonly waiting = new Map<string, P>();
  private readonly running = new Set<string>();

  constructor(
    private readonly save: (key: string, payload: P) => Promise<unknown>,
    private readonly onFailure: (key: string, error: unknown) => void,
  ) {}

  push(key: string, payload: P): void {
    this.waiting.set(key, payload);
    if (!this.running.has(key)) void this.run(key);
  }

  private async run(key: string): Promise<void> {
    this.running.add(key);
    try {
      while (this.waiting.has(key)) {
        const payload = this.waiting.get(key) as P;
        this.waiting.delete(key);
        try {
          await this.save(key, payload);
        } catch (error) {
          this.onFailure(key, error);
        }
      }
    } finally {
      this.running.delete(key);
    }
  }
}
