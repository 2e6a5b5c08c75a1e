import type { Db } from "../db/database.js";

export interface EditorFileRow {
  id: number;
  key: string;
  path: string;
  user_id: number;
  note_id: number | null;
  card_id: number | null;
  name: string;
  mime: string;
  size_bytes: number;
  created_at: string;
}

export function insertEditorFile(db: Db, file: Omit<EditorFileRow, "id">): void {
  db.prepare(
    `INSERT INTO editor_files (key, path, user_id, note_id, card_id, name, mime, size_bytes, created_at)
     VALUES (@key, @path, @user_id, @note_id, @card_id, @name, @mime, @size_bytes, @created_at)`,
  ).run(file);
}

export const editorFileByKey = (db: Db, key: string) => db.prepare("SELECT * FROM editor_files WHERE key = ?").get(key) as EditorFileRow | undefined;
