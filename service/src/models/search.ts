import type { Db } from "../db/database.js";
import type { AnnexRow } from "./annexes.js";

/** A LIKE pattern that finds `text` anywhere, its own wildcards taken literally (used with ESCAPE '\'). */
export function containsPattern(text: string): string {
  return `%${text.replace(/[\\%_]/g, (ch) => `\\${ch}`)}%`;
}

export interface SearchScope {
  enterpriseId: number;
  userId: number;
  /** Trimmed search text; empty lists the most recent entries. */
  q: string;
  limit: number;
}

// The environments of the company the person may open: a membership row, or a public board.
const VISIBLE_ENVIRONMENTS = `
  SELECT e.id FROM environments e
   WHERE e.enterprise_id = @enterpriseId AND e.deleted_at IS NULL
     AND (e.permission = 'public'
          OR EXISTS (SELECT 1 FROM environment_members m WHERE m.environment_id = e.id AND m.user_id = @userId))`;

// A live task of the company on a board the person sees, or a private task (on no board) they made or are responsible for.
const VISIBLE_TASK = `c.enterprise_id = @enterpriseId AND c.deleted_at IS NULL AND c.parent_card_id IS NULL AND c.checklist = 0
  AND (EXISTS (SELECT 1 FROM card_pivots p WHERE p.card_id = c.id AND p.environment_id IN visible)
       OR (c.private = 1 AND NOT EXISTS (SELECT 1 FROM card_pivots p WHERE p.card_id = c.id)
           AND (c.user_id = @userId OR EXISTS (SELECT 1 FROM card_responsables r WHERE r.card_id = c.id AND r.user_id = @userId))))`;

export interface CardHit {
  id: number;
  uuid: string;
  title: string;
  private: number;
  updated_at: string;
  environment_id: number | null;
  environment_uuid: string | null;
  environment_name: string | null;
  environment_color: string | null;
  environment_photo: string | null;
  pipeline_name: string | null;
}

/**
 * Tasks the person can open whose title holds the text: on a board they see,
 * or a private task (on no board) they made or are responsible for.
 */
export function searchCards(db: Db, scope: SearchScope, filters: { assignedToMe: boolean; createdByMe: boolean }): CardHit[] {
  // The cheap tests first: most rows fail the text before the visibility is looked at.
  const clauses: string[] = [];
  if (scope.q !== "") clauses.push("c.title LIKE @pattern ESCAPE '\\'");
  if (filters.createdByMe) clauses.push("c.user_id = @userId");
  if (filters.assignedToMe) clauses.push("EXISTS (SELECT 1 FROM card_responsables r WHERE r.card_id = c.id AND r.user_id = @userId)");
  clauses.push(VISIBLE_TASK);
  // The newest matching tasks first (walking the company's recent-cards index), then their board and column.
  return db
    .prepare(
      `WITH visible AS (${VISIBLE_ENVIRONMENTS}),
       hits AS (SELECT c.id FROM cards c WHERE ${clauses.join(" AND ")} ORDER BY c.updated_at DESC, c.id DESC LIMIT @limit)
       SELECT c.id, c.uuid, c.title, c.private, c.updated_at,
              e.id AS environment_id, e.uuid AS environment_uuid, e.name AS environment_name,
              e.color AS environment_color, e.photo AS environment_photo, pl.name AS pipeline_name
         FROM hits h
         JOIN cards c ON c.id = h.id
         LEFT JOIN card_pivots p ON p.id = (
           SELECT p2.id FROM card_pivots p2 WHERE p2.card_id = c.id AND p2.environment_id IN visible
            ORDER BY p2.default_environment DESC, p2.id LIMIT 1)
         LEFT JOIN environments e ON e.id = p.environment_id
         LEFT JOIN pipelines pl ON pl.id = p.pipeline_id
        ORDER BY c.updated_at DESC, c.id DESC`,
    )
    .all({ ...scope, pattern: containsPattern(scope.q) }) as CardHit[];
}

export interface ChatHit {
  id: number;
  kind: string;
  name: string;
  photo: string | null;
  color: string | null;
  /** The other person of a direct chat. */
  peer_name: string | null;
  peer_photo: string | null;
  environment_name: string | null;
  environment_color: string | null;
  environment_photo: string | null;
}

// The person's chats of the company; an environment's chat only while its board is theirs to see.
const OWN_CHATS = `
  SELECT c.id FROM chats c JOIN chat_members cm ON cm.chat_id = c.id AND cm.user_id = @userId
   WHERE c.enterprise_id = @enterpriseId AND (c.environment_id IS NULL OR c.environment_id IN visible)`;

const PEER = `(SELECT u.%s FROM chat_members m2 JOIN users u ON u.id = m2.user_id
                WHERE m2.chat_id = c.id AND m2.user_id <> @userId ORDER BY m2.user_id LIMIT 1)`;

export function searchChats(db: Db, scope: SearchScope): ChatHit[] {
  const match =
    scope.q === ""
      ? ""
      : `AND (c.name LIKE @pattern ESCAPE '\\' OR e.name LIKE @pattern ESCAPE '\\'
              OR (c.kind = 'direct' AND ${PEER.replace("%s", "name")} LIKE @pattern ESCAPE '\\'))`;
  return db
    .prepare(
      `WITH visible AS (${VISIBLE_ENVIRONMENTS}), own AS (${OWN_CHATS})
       SELECT c.id, c.kind, c.name, c.photo, c.color,
              ${PEER.replace("%s", "name")} AS peer_name, ${PEER.replace("%s", "profile_photo_path")} AS peer_photo,
              e.name AS environment_name, e.color AS environment_color, e.photo AS environment_photo
         FROM chats c LEFT JOIN environments e ON e.id = c.environment_id
        WHERE c.id IN own ${match}
        ORDER BY c.updated_at DESC, c.id DESC
        LIMIT @limit`,
    )
    .all({ ...scope, pattern: containsPattern(scope.q) }) as ChatHit[];
}

export interface MessageHit {
  id: number;
  text: string;
  is_read: number;
  chat_id: number;
  chat_kind: string;
  chat_name: string;
  environment_name: string | null;
  sender_name: string | null;
  sender_photo: string | null;
  media_type: string | null;
}

/** Messages of the person's chats whose text holds the search text, newest first. */
export function searchMessages(db: Db, scope: SearchScope): MessageHit[] {
  return db
    .prepare(
      `WITH visible AS (${VISIBLE_ENVIRONMENTS}), own AS (${OWN_CHATS})
       SELECT msg.id, msg.text, msg.chat_id, c.kind AS chat_kind,
              CASE WHEN c.kind = 'direct' THEN COALESCE(${PEER.replace("%s", "name")}, c.name) ELSE c.name END AS chat_name,
              (msg.id <= cm.last_read_message_id OR msg.user_id = @userId) AS is_read,
              e.name AS environment_name, u.name AS sender_name, u.profile_photo_path AS sender_photo,
              (SELECT CASE WHEN md.kind = 'audio' THEN 'audio' ELSE md.mime END FROM chat_medias md WHERE md.message_id = msg.id ORDER BY md.sort, md.id LIMIT 1) AS media_type
         FROM chat_messages msg
         JOIN chats c ON c.id = msg.chat_id
         JOIN chat_members cm ON cm.chat_id = c.id AND cm.user_id = @userId
         LEFT JOIN environments e ON e.id = c.environment_id
         LEFT JOIN users u ON u.id = msg.user_id
        WHERE msg.chat_id IN own AND msg.deleted_at IS NULL AND msg.system IS NULL
          ${scope.q === "" ? "" : "AND msg.text LIKE @pattern ESCAPE '\\'"}
        ORDER BY msg.id DESC
        LIMIT @limit`,
    )
    .all({ ...scope, pattern: containsPattern(scope.q) }) as MessageHit[];
}

export type AnnexHit = AnnexRow & { card_uuid: string; card_title: string };

/** Files attached to tasks the person can open whose name holds the text, newest first. */
export function searchAnnexes(db: Db, scope: SearchScope): AnnexHit[] {
  return db
    .prepare(
      `WITH visible AS (${VISIBLE_ENVIRONMENTS})
       SELECT a.*, c.uuid AS card_uuid, c.title AS card_title
         FROM annexes a JOIN cards c ON c.id = a.card_id
        WHERE ${VISIBLE_TASK} ${scope.q === "" ? "" : "AND a.name LIKE @pattern ESCAPE '\\'"}
        ORDER BY a.id DESC
        LIMIT @limit`,
    )
    .all({ ...scope, pattern: containsPattern(scope.q) }) as AnnexHit[];
}

export interface NoteHit {
  id: number;
  uuid: string;
  title: string | null;
  status: string;
  folder_name: string | null;
  folder_emoji: string | null;
}

/**
 * Notes of the company the person owns or that are shared with them, not in
 * the trash, whose title holds the text (the body is a rich-text document,
 * whose markup would match too), most recently changed first.
 */
export function searchNotes(db: Db, scope: SearchScope): NoteHit[] {
  return db
    .prepare(
      `SELECT n.id, n.uuid, n.title, n.status, f.name AS folder_name, f.emoji AS folder_emoji
         FROM notes n
         LEFT JOIN note_folders f ON f.id = n.folder_note_id
        WHERE n.enterprise_id = @enterpriseId AND n.card_id IS NULL AND n.status <> 'Excluida'
          AND (n.user_id = @userId OR EXISTS (SELECT 1 FROM note_users u WHERE u.note_id = n.id AND u.user_id = @userId))
          ${scope.q === "" ? "" : "AND n.title LIKE @pattern ESCAPE '\\'"}
        ORDER BY n.updated_at DESC, n.id DESC
        LIMIT @limit`,
    )
    .all({ ...scope, pattern: containsPattern(scope.q) }) as NoteHit[];
}
