import type { Db } from "../db/database.js";
import { likePattern } from "./back-office-lists.js";
import type { ChatMessageRow } from "./chat-messages.js";

/** Posted, undeleted people's messages whose text or a file name contains the text; wildcards are taken literally. */
const MATCH = `m.chat_id = ? AND m.deleted_at IS NULL AND m.system IS NULL
  AND (m.text LIKE ? ESCAPE '\\' OR EXISTS (SELECT 1 FROM chat_medias f WHERE f.message_id = m.id AND f.kind = 'media' AND f.name LIKE ? ESCAPE '\\'))`;

/** How many messages of each chat match, for the chats that have any. */
export function searchCounts(db: Db, chatIds: number[], text: string): Map<number, number> {
  const pattern = likePattern(text);
  const count = db.prepare(`SELECT COUNT(*) FROM chat_messages m WHERE ${MATCH}`).pluck();
  const counts = new Map<number, number>();
  for (const chatId of chatIds) {
    const n = count.get(chatId, pattern, pattern) as number;
    if (n > 0) counts.set(chatId, n);
  }
  return counts;
}

/** One page of a chat's matching messages, newest first. */
export function searchChatPage(db: Db, chatId: number, text: string, page: number, perPage: number): { rows: ChatMessageRow[]; total: number } {
  const pattern = likePattern(text);
  const total = db.prepare(`SELECT COUNT(*) FROM chat_messages m WHERE ${MATCH}`).pluck().get(chatId, pattern, pattern) as number;
  const rows = db
    .prepare(`SELECT m.* FROM chat_messages m WHERE ${MATCH} ORDER BY m.id DESC LIMIT ? OFFSET ?`)
    .all(chatId, pattern, pattern, perPage, (page - 1) * perPage) as ChatMessageRow[];
  return { rows, total };
}
