/**
 * The service's notion of now. Test mode may move it forward so that
 * expiries can be exercised without waiting.
 */
export class Clock {
  private offsetMs = 0;
  private readonly moved = new Set<() => void>();

  now(): Date {
    return new Date(Date.now() + this.offsetMs);
  }

  nowMs(): number {
    return Date.now() + this.offsetMs;
  }

  advance(seconds: number): void {
    this.offsetMs += seconds * 1000;
    for (const listener of this.moved) listener();
  }

  /** Puts the clock at a moment (test mode); what runs on the clock catches up at once. */
  set(moment: Date): void {
    this.offsetMs = moment.getTime() - Date.now();
    for (const listener of this.moved) listener();
  }

  /** Called whenever test mode moves the clock; answers the unsubscribe. */
  onMove(listener: () => void): () => void {
    this.moved.add(listener);
    return () => this.moved.delete(listener);
  }

  reset(): void {
    this.offsetMs = 0;
  }
}
