// The page's outbox and sync: one engine per tab over the shared local database.
import { localDb, localSessionUser, onLocalSessionChange } from "../core/db";
import { apiClient, resolveTabEnterpriseUuid } from "../core/api";
import { OutboxEngine } from "./engine";
import { SyncEngine } from "./sync";
import { defaultPresence } from "./tabPresence";

let engine: OutboxEngine | undefined;
let syncer: SyncEngine | undefined;

/** Created on first use so that loading the module opens no lock or channel. */
export function pageOutbox(): OutboxEngine {
  if (!engine) {
    const outbox = new OutboxEngine({ db: localDb, presence: defaultPresence(), owner: localSessionUser });
    // a user signing in again finds the actions an expired session left unsent
    onLocalSessionChange((user) => {
      if (user !== null) void outbox.queueRun();
    });
    engine = outbox;
  }
  return engine;
}

export function pageSync(): SyncEngine {
  syncer ??= new SyncEngine({
    db: localDb,
    outbox: pageOutbox(),
    company: () => resolveTabEnterpriseUuid(),
    owner: localSessionUser,
    transport: async (seq, company) =>
      (await apiClient.get("/sync", { params: { seq }, ...(company ? { headers: { "X-Enterprise-Id": company } } : {}) }))
        .data,
  });
  return syncer;
}
