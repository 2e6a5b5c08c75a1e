-- Messages written now and posted by the service at a chosen moment. They
-- live apart from the timeline until posted, so nobody but their author can
-- read them before then; posting copies them into chat_messages.
CREATE TABLE chat_scheduled_messages (
  id INTEGER PRIMARY KEY,
  chat_id INTEGER NOT NULL REFERENCES chats(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  text TEXT NOT NULL DEFAULT '',
  parent_id INTEGER REFERENCES chat_messages(id) ON DELETE SET NULL,
  -- the ids named, as a JSON array
  mentions TEXT NOT NULL DEFAULT '[]',
  scheduled_at TEXT NOT NULL,
  original_scheduled_at TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'failed', 'sent')),
  sent_at TEXT,
  message_id INTEGER REFERENCES chat_messages(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX chat_scheduled_due ON chat_scheduled_messages(status, scheduled_at);
CREATE INDEX chat_scheduled_author ON chat_scheduled_messages(user_id, chat_id);

CREATE TABLE chat_scheduled_medias (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  scheduled_id INTEGER NOT NULL REFERENCES chat_scheduled_messages(id) ON DELETE CASCADE,
  kind TEXT NOT NULL CHECK (kind IN ('media', 'audio')),
  name TEXT NOT NULL,
  mime TEXT NOT NULL,
  size INTEGER NOT NULL,
  duration REAL,
  bytes BLOB NOT NULL,
  sort INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX chat_scheduled_medias_owner ON chat_scheduled_medias(scheduled_id);

-- A posted schedule keeps the moment it was set for.
ALTER TABLE chat_messages ADD COLUMN scheduled_at TEXT;
