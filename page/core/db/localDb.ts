// The page's one IndexedDB database, shared by every tab of the origin.
import Dexie, { type Table } from "dexie";
import { LOCAL_DB_NAME, LOCAL_SCHEMA_VERSION, localTables, schemaForVersion } from "./tables";
import type { LocalRow } from "./rowRule";

export type PendingStatus = "pending" | "sending" | "done" | "failed" | "canceled";

/** The indexed fields of an outbox row; the outbox owns the rest of its shape. */
export interface PendingActionRow {
  id: string;
  chainKey: string;
  status: PendingStatus;
  seq: number;
}

export interface SyncStateRow {
  key: string;
  seq: number;
  updatedAt: number;
  /** The user whose sync wrote it; another user's cursor counts as none. */
  userId?: string;
}

export interface QueryCacheRow {
  key: string;
  value: unknown;
}

export interface CardDetailsRow {
  id: number;
  uuid: string;
  payload: unknown;
}

export type DomainTableName = "environments" | "pipelines" | "cards" | "cardPivots" | "cardDetails";

export class LocalDatabase extends Dexie {
  queryCache!: Table<QueryCacheRow, string>;
  uploadTasks!: Table<Record<string, unknown>, string>;
  uploadBlobs!: Table<Record<string, unknown>, string>;
  environments!: Table<LocalRow, string>;
  pipelines!: Table<LocalRow, string>;
  cards!: Table<LocalRow, string>;
  syncState!: Table<SyncStateRow, string>;
  pendingActions!: Table<PendingActionRow, string>;
  cardDetails!: Table<LocalRow<CardDetailsRow>, string>;
  cardPivots!: Table<LocalRow, string>;

  constructor(name: string = LOCAL_DB_NAME, upTo: number = LOCAL_SCHEMA_VERSION) {
    super(name);
    // Only the newest version is declared: no version carries an upgrade function, and Dexie upgrades a
    // database stored at any older version by comparing its stored tables and indexes with this one.
    // Declaring each older version cost the signed-in start a full table setup per version.
    this.version(upTo).stores(schemaForVersion(localTables, upTo));
  }

  domainTable(name: DomainTableName): Table<LocalRow, string> {
    return this.table<LocalRow, string>(name);
  }
}

/** Created at the entry module's load; Dexie opens it on first use. */
export const localDb = new LocalDatabase();
