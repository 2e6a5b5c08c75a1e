// Test support for the outbox: tabs whose liveness the test controls, HTTP
// errors as the HTTP client raises them, and waiting on real I/O turns.
import { AxiosError, AxiosHeaders, type InternalAxiosRequestConfig } from "axios";
import { LocalDatabase, generateUuid } from "../../core/db";
import { OutboxEngine } from "../engine";
import type { TabPresence } from "../tabPresence";

export class FakeTabs {
  private readonly alive = new Set<string>();

  presence(tabId: string = generateUuid()): TabPresence {
    this.alive.add(tabId);
    return { tabId, ready: () => Promise.resolve(), isAlive: (id) => Promise.resolve(this.alive.has(id)) };
  }

  kill(tabId: string): void {
    this.alive.delete(tabId);
  }
}

export function httpError(status?: number, data: unknown = {}): AxiosError {
  const config = { headers: new AxiosHeaders() } as InternalAxiosRequestConfig;
  if (status === undefined) return new AxiosError("Network Error", "ERR_NETWORK", config, {});
  return new AxiosError(`Request failed with status code ${status}`, "ERR_BAD_RESPONSE", config, {}, {
    status,
    statusText: "",
    data,
    headers: {},
    config,
  });
}

export { until } from "../../core/testing/until";

export interface TabOptions {
  online?: () => boolean;
  channelName?: string | null;
  sleep?: (ms: number) => Promise<void>;
  owner?: () => string | null | undefined;
}

/** One database and the engines (tabs) opened over it. */
export class OutboxWorld {
  readonly dbName = `outbox-${generateUuid()}`;
  readonly channelName = `outbox-test-${generateUuid()}`;
  readonly tabs = new FakeTabs();
  private readonly opened: { db: LocalDatabase; engine: OutboxEngine }[] = [];

  tab(options: TabOptions = {}): { db: LocalDatabase; engine: OutboxEngine } {
    const db = new LocalDatabase(this.dbName);
    const engine = new OutboxEngine({
      db,
      presence: this.tabs.presence(),
      channelName: options.channelName === undefined ? this.channelName : options.channelName,
      isOnline: options.online ?? (() => true),
      ...(options.sleep ? { sleep: options.sleep } : {}),
      ...(options.owner ? { owner: options.owner } : {}),
    });
    const tab = { db, engine };
    this.opened.push(tab);
    return tab;
  }

  /** The tab is gone as a closed page is: no more writes, its lock released. */
  close(engine: OutboxEngine): void {
    engine.stop();
    this.tabs.kill(engine.tabId);
    const tab = this.opened.find((t) => t.engine === engine);
    tab?.db.close();
  }

  dispose(): void {
    for (const { db, engine } of this.opened.splice(0)) {
      engine.stop();
      db.close();
    }
    indexedDB.deleteDatabase(this.dbName);
  }
}
