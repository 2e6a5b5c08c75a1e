-- Comments on cards (with their files) and the card's history as typed entries.
CREATE TABLE card_comments (
  id INTEGER PRIMARY KEY,
  -- made by the page: a second create with the same uuid is refused
  uuid TEXT NOT NULL UNIQUE,
  card_id INTEGER NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name_user TEXT NOT NULL,
  comment TEXT NOT NULL,
  -- the people mentioned, as JSON: [{ "user_id": 1, "name": "Ana" }]
  mentions TEXT NOT NULL DEFAULT '[]',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX card_comments_by_card ON card_comments (card_id, created_at, id);

CREATE TABLE card_comment_files (
  id INTEGER PRIMARY KEY,
  comment_id INTEGER NOT NULL REFERENCES card_comments(id) ON DELETE CASCADE,
  path TEXT NOT NULL,
  original_name TEXT NOT NULL,
  mime_type TEXT NOT NULL,
  size_bytes INTEGER NOT NULL,
  kind TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX card_comment_files_by_comment ON card_comment_files (comment_id, id);

CREATE TABLE card_history (
  id INTEGER PRIMARY KEY,
  card_id INTEGER NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
  -- null for what the service did by itself
  user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  type TEXT NOT NULL,
  field TEXT NOT NULL,
  old_value TEXT,
  new_value TEXT,
  field_label TEXT,
  subtask_title TEXT,
  new TEXT,
  description TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX card_history_by_card ON card_history (card_id, id);
