// The local database schema, declared once; every schema version is derived
// from this list so adding a table is one new entry with its first version.

export type LocalTableScope = "system" | "domain" | "session";

export interface LocalTableSpec {
  name: string;
  scope: LocalTableScope;
  primaryKey: string;
  indexes?: string[];
  since?: number;
  description: string;
}

export const LOCAL_DB_NAME = "vorn";
export const LOCAL_SCHEMA_VERSION = 4;

/** Local bookkeeping indexes every domain table carries. */
const DOMAIN_INDEXES = ["serverId", "dirty", "deleted", "syncedAt"];

export const localTables: readonly LocalTableSpec[] = [
  { name: "queryCache", scope: "system", primaryKey: "key", description: "persisted query cache, one row per persister key" },
  {
    name: "uploadTasks",
    scope: "system",
    primaryKey: "id",
    indexes: ["status", "createdAt"],
    description: "declared for upload task metadata; the upload queue lives in vorn-uploads",
  },
  { name: "uploadBlobs", scope: "system", primaryKey: "id", description: "declared for resumable upload bytes; unused" },
  {
    name: "environments",
    scope: "domain",
    primaryKey: "localId",
    indexes: ["uuid", "enterprise_id"],
    description: "environments; routes address them by uuid",
  },
  {
    name: "pipelines",
    scope: "domain",
    primaryKey: "localId",
    indexes: ["environment_id", "[environment_id+sort]"],
    description: "board columns; the compound index lists one environment's columns in order",
  },
  {
    name: "cards",
    scope: "domain",
    primaryKey: "localId",
    indexes: ["uuid", "parent_card_id"],
    description: "cards in list form, without column links",
  },
  {
    name: "syncState",
    scope: "session",
    primaryKey: "key",
    since: 4,
    description: "the sync cursor, written in the same transaction as the rows it describes",
  },
  {
    name: "pendingActions",
    scope: "session",
    primaryKey: "id",
    indexes: ["chainKey", "status", "seq", "[chainKey+seq]", "[status+seq]"],
    since: 3,
    description: "the outbox of actions not yet confirmed by the service",
  },
  {
    name: "cardDetails",
    scope: "domain",
    primaryKey: "localId",
    indexes: ["uuid"],
    since: 2,
    description: "whole card details answers, apart from the list form so neither overwrites the other",
  },
  {
    name: "cardPivots",
    scope: "domain",
    primaryKey: "localId",
    indexes: ["card_id", "pipeline_id", "environment_id", "[pipeline_id+sort_card]", "client_key"],
    description: "card-column-environment links carrying the card's order",
  },
];

/** Store definitions (primary key first, then indexes) of one schema version. */
export function schemaForVersion(specs: readonly LocalTableSpec[], version: number): Record<string, string> {
  const out: Record<string, string> = {};
  for (const spec of specs) {
    if ((spec.since ?? 1) > version) continue;
    const names = [spec.primaryKey, ...(spec.indexes ?? []), ...(spec.scope === "domain" ? DOMAIN_INDEXES : [])];
    const kept: string[] = [];
    for (const name of names) {
      if (kept.includes(name)) continue;
      if (kept.length > 0 && name === spec.primaryKey) continue;
      kept.push(name);
    }
    out[spec.name] = kept.join(", ");
  }
  return out;
}

export function tablesOfScope(scope: LocalTableScope): LocalTableSpec[] {
  return localTables.filter((spec) => spec.scope === scope);
}
