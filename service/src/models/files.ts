import { randomUUID } from "node:crypto";
import type { Db } from "../db/database.js";
import { normalizeUuid } from "../wire.js";

/** Stores an uploaded picture; answers its uuid. */
export function insertFile(db: Db, ownerId: number, mime: string, bytes: Buffer, stamp: string): string {
  const uuid = randomUUID();
  db.prepare("INSERT INTO files (uuid, owner_user_id, mime, bytes, created_at) VALUES (?, ?, ?, ?, ?)").run(uuid, ownerId, mime, bytes, stamp);
  return uuid;
}

export function fileByUuid(db: Db, uuid: string): { mime: string; bytes: Buffer } | undefined {
  return db.prepare("SELECT mime, bytes FROM files WHERE uuid = ?").get(normalizeUuid(uuid)) as { mime: string; bytes: Buffer } | undefined;
}

export function deleteFile(db: Db, uuid: string): void {
  db.prepare("DELETE FROM files WHERE uuid = ?").run(normalizeUuid(uuid));
}
