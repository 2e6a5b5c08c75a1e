import type { Db } from "../db/database.js";

export interface UploadRow {
  id: number;
  upload_key: string;
  kind: "presigned" | "multipart";
  user_id: number;
  folder: string;
  path: string;
  original_name: string;
  extension: string | null;
  content_type: string;
  size_bytes: number;
  part_size: number | null;
  status: "open" | "stored" | "aborted" | "attached";
  created_at: string;
  completed_at: string | null;
}

export interface UploadPartRow {
  part_number: number;
  size_bytes: number;
  etag: string;
}

export type NewUpload = Omit<UploadRow, "id" | "status" | "completed_at">;

export function insertUpload(db: Db, u: NewUpload): UploadRow {
  const info = db
    .prepare(
      `INSERT INTO uploads (upload_key, kind, user_id, folder, path, original_name, extension, content_type, size_bytes, part_size, status, created_at)
       VALUES (@upload_key, @kind, @user_id, @folder, @path, @original_name, @extension, @content_type, @size_bytes, @part_size, 'open', @created_at)`,
    )
    .run(u);
  return uploadById(db, Number(info.lastInsertRowid))!;
}

export function uploadById(db: Db, id: number): UploadRow | undefined {
  return db.prepare("SELECT * FROM uploads WHERE id = ?").get(id) as UploadRow | undefined;
}

export function uploadByKey(db: Db, key: string): UploadRow | undefined {
  return db.prepare("SELECT * FROM uploads WHERE upload_key = ?").get(key) as UploadRow | undefined;
}

export function uploadByPath(db: Db, path: string): UploadRow | undefined {
  return db.prepare("SELECT * FROM uploads WHERE path = ?").get(path) as UploadRow | undefined;
}

export function setUploadStatus(db: Db, id: number, status: UploadRow["status"], stamp: string): void {
  db.prepare("UPDATE uploads SET status = ?, completed_at = CASE WHEN ? IN ('stored', 'attached') THEN COALESCE(completed_at, ?) ELSE completed_at END WHERE id = ?").run(
    status,
    status,
    stamp,
    id,
  );
}

export function putUploadPart(db: Db, uploadId: number, part: UploadPartRow): void {
  db.prepare(
    `INSERT INTO upload_parts (upload_id, part_number, size_bytes, etag) VALUES (?, ?, ?, ?)
     ON CONFLICT (upload_id, part_number) DO UPDATE SET size_bytes = excluded.size_bytes, etag = excluded.etag`,
  ).run(uploadId, part.part_number, part.size_bytes, part.etag);
}

export function partsOfUpload(db: Db, uploadId: number): UploadPartRow[] {
  return db.prepare("SELECT part_number, size_bytes, etag FROM upload_parts WHERE upload_id = ? ORDER BY part_number").all(uploadId) as UploadPartRow[];
}

export function dropUploadParts(db: Db, uploadId: number): void {
  db.prepare("DELETE FROM upload_parts WHERE upload_id = ?").run(uploadId);
}
