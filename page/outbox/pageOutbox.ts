// The page's outbox and sync: one engine per tab over the shared local database.
import { localDb } from "../core/db";
import { apiClient } from "../core/api";
import { OutboxEngine } from "./engine";
import { SyncEngine } from "./sync";
import { defaultPresence } from "./tabPresence";

let engine: OutboxEngine | undefined;
let syncer: SyncEngine | undefined;

/** Created on first use so that loading the module opens no lock or channel. */
export function pageOutbox(): OutboxEngine {
  engine ??= new OutboxEngine({ db: localDb, presence: defaultPresence() });
  return engine;
}

export function pageSync(): SyncEngine {
  syncer ??= new SyncEngine({
    db: localDb,
    outbox: pageOutbox(),
    transport: async (seq) => (await apiClient.get("/sync", { params: { seq } })).data,
  });
  return syncer;
}
