// Which tabs of the page are alive. A tab marks the actions it is sending with
// its id; another tab may put such an action back to pending only once that
// tab is gone, so a live send is never doubled.
import { generateUuid } from "../core/db";

export interface TabPresence {
  readonly tabId: string;
  /** Resolves once this tab is visible as alive to the others. */
  ready(): Promise<void>;
  /** Whether the tab of that id is still alive. */
  isAlive(tabId: string): Promise<boolean>;
}

const LOCK_PREFIX = "vorn-outbox-tab:";

/** Each tab holds an exclusive Web Lock named after its id for its whole life; the browser drops it when the tab goes. */
export function webLocksPresence(locks: LockManager, tabId: string = generateUuid()): TabPresence {
  const held = new Promise<void>((granted) => {
    void locks.request(LOCK_PREFIX + tabId, () => {
      granted();
      return new Promise<never>(() => {});
    });
  });
  return {
    tabId,
    ready: () => held,
    async isAlive(other) {
      if (other === tabId) return true;
      const state = await locks.query();
      return (state.held ?? []).some((lock) => lock.name === LOCK_PREFIX + other);
    },
  };
}

const PROBE_MS = 300;

/**
 * Without Web Locks: ask on a broadcast channel and count the tab alive when
 * it answers within a short wait.
 */
export function broadcastPresence(channelName: string, tabId: string = generateUuid()): TabPresence {
  const channel = new BroadcastChannel(channelName);
  channel.onmessage = (event: MessageEvent<{ ask?: string; alive?: string }>) => {
    if (event.data.ask === tabId) channel.postMessage({ alive: tabId });
  };
  return {
    tabId,
    ready: () => Promise.resolve(),
    isAlive(other) {
      if (other === tabId) return Promise.resolve(true);
      return new Promise((resolve) => {
        const listener = new BroadcastChannel(channelName);
        const done = (alive: boolean) => {
          clearTimeout(timer);
          listener.close();
          resolve(alive);
        };
        const timer = setTimeout(() => done(false), PROBE_MS);
        listener.onmessage = (event: MessageEvent<{ alive?: string }>) => {
          if (event.data.alive === other) done(true);
        };
        listener.postMessage({ ask: other });
      });
    },
  };
}

export function defaultPresence(): TabPresence {
  const locks = typeof navigator !== "undefined" ? navigator.locks : undefined;
  if (locks && typeof locks.request === "function") return webLocksPresence(locks);
  return broadcastPresence("vorn-outbox-presence");
}
