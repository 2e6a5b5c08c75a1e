import type { Clock } from "./clock.js";
import { tooMany } from "./errors.js";

/** At most `max` events per key in a sliding window of `windowSeconds`. */
export interface Limit {
  name: string;
  max: number;
  windowSeconds: number;
  message: string;
}

const TRY_LATER = "Muitas tentativas. Tente novamente mais tarde.";
const WAIT_FOR_CODE = "Aguarde 30 segundos para pedir um novo código.";

export const LIMITS = {
  /** Wrong passwords for one account, from anywhere. */
  signInAccount: { name: "sign-in:account", max: 5, windowSeconds: 15 * 60, message: "Muitas tentativas de login. Aguarde 15 minutos e tente novamente." },
  /** Wrong passwords from one client, over every account. */
  signInClient: { name: "sign-in:client", max: 20, windowSeconds: 15 * 60, message: "Muitas tentativas de login. Aguarde 15 minutos e tente novamente." },
  /** Wrong codes that arrive without their account (link tokens, reset codes), per client. */
  codeGuess: { name: "code-guess", max: 10, windowSeconds: 15 * 60, message: TRY_LATER },
  /** A new code to one address: the pages' 30-second cooldown. */
  sendToAddress: { name: "send:address", max: 1, windowSeconds: 30, message: WAIT_FOR_CODE },
  /** Codes asked for by one client, over every address. */
  sendFromClient: { name: "send:client", max: 10, windowSeconds: 15 * 60, message: TRY_LATER },
  /** Connection invitations one company sends. */
  connectionInviteCompany: { name: "connection-invite:company", max: 20, windowSeconds: 60 * 60, message: TRY_LATER },
  /** Connection invitations to one address, from every company. */
  connectionInviteAddress: { name: "connection-invite:address", max: 5, windowSeconds: 24 * 60 * 60, message: TRY_LATER },
  /** Writes to note discussions by one person: threads, replies, edits, deletions, resolutions. */
  discussionWrite: { name: "discussion-write", max: 30, windowSeconds: 60, message: "Você está operando rápido demais, tente novamente mais tarde." },
  /** Submissions of one public form from one address. */
  formSubmit: { name: "form-submit", max: 20, windowSeconds: 10 * 60, message: TRY_LATER },
} satisfies Record<string, Limit>;

/** Counts events per limit and key (an account, an address, a client). */
export class RateLimiter {
  private readonly events = new Map<string, number[]>();

  constructor(private readonly clock: Clock) {}

  private recent(limit: Limit, key: string): number[] {
    const id = `${limit.name}\n${key}`;
    const since = this.clock.nowMs() - limit.windowSeconds * 1000;
    const list = (this.events.get(id) ?? []).filter((t) => t > since);
    if (list.length) this.events.set(id, list);
    else this.events.delete(id);
    return list;
  }

  /** Seconds until one more event fits under the limit; 0 when it fits now. */
  wait(limit: Limit, key: string): number {
    const list = this.recent(limit, key);
    if (list.length < limit.max) return 0;
    const oldest = list[list.length - limit.max] ?? this.clock.nowMs();
    return Math.max(1, Math.ceil((oldest + limit.windowSeconds * 1000 - this.clock.nowMs()) / 1000));
  }

  /** Refuses with 429 (and `retry_after` in seconds) while any of the limits is reached. */
  check(...checks: [Limit, string][]): void {
    for (const [limit, key] of checks) {
      const wait = this.wait(limit, key);
      if (wait > 0) throw tooMany(limit.message, { retry_after: wait });
    }
  }

  record(...events: [Limit, string][]): void {
    for (const [limit, key] of events) {
      const list = this.recent(limit, key);
      list.push(this.clock.nowMs());
      this.events.set(`${limit.name}\n${key}`, list);
    }
  }

  /** `check`, then counts the event: for actions limited whether or not they succeed (sending a code). */
  take(...events: [Limit, string][]): void {
    this.check(...events);
    this.record(...events);
  }

  forget(limit: Limit, key: string): void {
    this.events.delete(`${limit.name}\n${key}`);
  }

  clear(): void {
    this.events.clear();
  }
}
