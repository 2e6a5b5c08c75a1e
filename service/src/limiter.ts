import type { Clock } from "./clock.js";

/**
 * Counts failures per key (a client address and a flow) in a sliding window;
 * used where a guess cannot be tied to one code, such as a reset code typed
 * without its e-mail.
 */
export class FailureLimiter {
  private readonly failures = new Map<string, number[]>();

  constructor(
    private readonly clock: Clock,
    private readonly maxFailures: number,
    private readonly windowSeconds: number,
  ) {}

  private recent(key: string): number[] {
    const since = this.clock.nowMs() - this.windowSeconds * 1000;
    const list = (this.failures.get(key) ?? []).filter((t) => t > since);
    this.failures.set(key, list);
    return list;
  }

  blocked(key: string): boolean {
    return this.recent(key).length >= this.maxFailures;
  }

  fail(key: string): void {
    this.recent(key).push(this.clock.nowMs());
  }

  clear(): void {
    this.failures.clear();
  }
}
