import { randomUUID } from "node:crypto";
import type { Db } from "../db/database.js";
import { storageOf } from "../storage/index.js";
import { normalizeUuid } from "../wire.js";

export interface AnnexRow {
  id: number;
  uuid: string;
  card_id: number;
  user_id: number | null;
  name: string;
  extension: string;
  mime: string;
  size_bytes: number;
  path: string;
  sort: number;
  created_at: string;
}

export type NewAnnex = Omit<AnnexRow, "id" | "uuid" | "sort">;

/** A new annex goes first: newest first unless the card's annexes were reordered. */
export function insertAnnex(db: Db, a: NewAnnex): AnnexRow {
  const first = db.prepare("SELECT MIN(sort) FROM annexes WHERE card_id = ?").pluck().get(a.card_id) as number | null;
  const info = db
    .prepare(
      `INSERT INTO annexes (uuid, card_id, user_id, name, extension, mime, size_bytes, path, sort, created_at)
       VALUES (@uuid, @card_id, @user_id, @name, @extension, @mime, @size_bytes, @path, @sort, @created_at)`,
    )
    .run({ ...a, uuid: randomUUID(), sort: (first ?? 1) - 1 });
  return annexById(db, Number(info.lastInsertRowid))!;
}

export function annexById(db: Db, id: number): AnnexRow | undefined {
  return db.prepare("SELECT * FROM annexes WHERE id = ?").get(id) as AnnexRow | undefined;
}

export function annexByUuid(db: Db, uuid: string): AnnexRow | undefined {
  return db.prepare("SELECT * FROM annexes WHERE uuid = ?").get(normalizeUuid(uuid)) as AnnexRow | undefined;
}

export function annexesOfCard(db: Db, cardId: number): AnnexRow[] {
  return db.prepare("SELECT * FROM annexes WHERE card_id = ? ORDER BY sort, id DESC").all(cardId) as AnnexRow[];
}

export function deleteAnnexRow(db: Db, id: number): void {
  db.prepare("DELETE FROM annexes WHERE id = ?").run(id);
}

export function setAnnexSort(db: Db, id: number, sort: number): void {
  db.prepare("UPDATE annexes SET sort = ? WHERE id = ?").run(sort, id);
}

export function annexByPath(db: Db, path: string): AnnexRow | undefined {
  return db.prepare("SELECT * FROM annexes WHERE path = ?").get(path) as AnnexRow | undefined;
}

export function annexCountOf(db: Db, cardId: number): number {
  return db.prepare("SELECT COUNT(*) FROM annexes WHERE card_id = ?").pluck().get(cardId) as number;
}

export function uploaderOf(db: Db, userId: number | null): { id: number; name: string } | null {
  if (userId === null) return null;
  return (db.prepare("SELECT id, name FROM users WHERE id = ?").get(userId) as { id: number; name: string } | undefined) ?? null;
}

const IMAGE_EXTENSIONS = new Set(["png", "jpg", "jpeg", "gif", "webp", "svg", "bmp", "avif", "heic", "heif", "dng"]);

/**
 * An annex as the page reads it; `reader` is the one person the answer goes
 * to (0 when it is pushed to a board). The stand-in keeps no resized copies:
 * every variant is the original.
 */
export function toWireAnnex(db: Db, a: AnnexRow, reader = 0) {
  const url = storageOf(db)?.downloadUrl(a.path, reader) ?? null;
  return {
    id: a.id,
    uuid: a.uuid,
    card_id: a.card_id,
    name: a.name,
    extension: a.extension,
    size: a.size_bytes,
    path: a.path,
    mime_type: a.mime,
    is_image: IMAGE_EXTENSIONS.has(a.extension),
    uploaded_by: uploaderOf(db, a.user_id),
    created_at: a.created_at,
    urls: url === null ? null : { "250": url, "750": url, "1500": url, original: url },
  };
}

export type WireAnnex = ReturnType<typeof toWireAnnex>;

/** The card cover: the first image of the card's list, or null. */
export function annexCoverOf(db: Db, cardId: number) {
  return coverAmong(db, annexesOfCard(db, cardId));
}

/** The cover among a card's annexes, in their list order. */
export function coverAmong(db: Db, annexes: readonly AnnexRow[]) {
  const image = annexes.find((a) => IMAGE_EXTENSIONS.has(a.extension));
  if (!image) return null;
  const wire = toWireAnnex(db, image);
  return wire.urls ? { id: wire.id, uuid: wire.uuid, name: wire.name, extension: wire.extension, url: wire.urls["250"] } : null;
}

/** A live top-level card of the demo data by its title. */
export function demoCardByTitle(db: Db, title: string): { id: number } | undefined {
  return db.prepare("SELECT id FROM cards WHERE title = ? AND parent_card_id IS NULL AND deleted_at IS NULL ORDER BY id LIMIT 1").get(title) as { id: number } | undefined;
}
