/** A set that keeps only its newest `limit` keys. */
export class EventIdMemory {
  private readonly keys = new Set<string>();
  constructor(private readonly limit = 50) {}

  /** True when the key was already seen; otherwise remembers it. */
  seen(key: string): boolean {
    if (this.keys.has(key)) return true;
    this.keys.add(key);
    if (this.keys.size > this.limit) this.keys.delete(this.keys.values().next().value as string);
    return false;
  }
}

export const RECENT_ALERT_MS = 15_000;
const PRUNE_ABOVE = 100;

/** When each alert was last shown, so the page's alert and the service's for one message meet. */
export class RecentAlerts {
  private readonly shown = new Map<string, number>();
  constructor(private readonly now: () => number = Date.now) {}

  /** True when the key alerted within the window; otherwise records it. An empty key is never recent. */
  recent(key: string): boolean {
    if (key === "" || key === "route:" || key === "msg:") return false;
    const at = this.now();
    const last = this.shown.get(key);
    if (last !== undefined && at - last < RECENT_ALERT_MS) return true;
    this.shown.set(key, at);
    if (this.shown.size > PRUNE_ABOVE) {
      for (const [k, time] of this.shown) if (at - time >= RECENT_ALERT_MS) this.shown.delete(k);
    }
    return false;
  }
}

export const alertKey = (route: string | null | undefined, messageId: unknown) =>
  route ? `route:${route}` : messageId === null || messageId === undefined || messageId === "" ? "" : `msg:${String(messageId)}`;

/** One per tab, shared by every provider instance. */
export const recentAlerts = new RecentAlerts();
