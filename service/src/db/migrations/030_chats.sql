-- Chats of a company: direct conversations, channels, the chat of an environment,
-- the company-wide channel and chats shared with a connected company.
CREATE TABLE chats (
  id INTEGER PRIMARY KEY,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  kind TEXT NOT NULL CHECK (kind IN ('direct', 'channel', 'environment', 'enterprise', 'connect')),
  name TEXT NOT NULL DEFAULT '',
  description TEXT,
  color TEXT,
  photo TEXT,
  environment_id INTEGER REFERENCES environments(id) ON DELETE CASCADE,
  visibility TEXT NOT NULL DEFAULT 'public' CHECK (visibility IN ('public', 'private')),
  only_admins_can_post INTEGER NOT NULL DEFAULT 0,
  is_blocked INTEGER NOT NULL DEFAULT 0,
  -- the pair of people of a direct chat, lower id first, so one pair has one chat
  direct_key TEXT,
  created_by INTEGER REFERENCES users(id),
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  UNIQUE (enterprise_id, direct_key)
);
CREATE INDEX chats_enterprise ON chats(enterprise_id);
CREATE UNIQUE INDEX chats_environment ON chats(environment_id) WHERE environment_id IS NOT NULL;

CREATE TABLE chat_members (
  chat_id INTEGER NOT NULL REFERENCES chats(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  role TEXT NOT NULL DEFAULT 'member' CHECK (role IN ('owner', 'admin', 'member')),
  is_favorite INTEGER NOT NULL DEFAULT 0,
  hidden INTEGER NOT NULL DEFAULT 0,
  notification_level TEXT NOT NULL DEFAULT 'all' CHECK (notification_level IN ('all', 'mentions', 'none')),
  -- the newest message this person has read; later ones are unread
  last_read_message_id INTEGER NOT NULL DEFAULT 0,
  manually_unread INTEGER NOT NULL DEFAULT 0,
  joined_at TEXT NOT NULL,
  PRIMARY KEY (chat_id, user_id)
);
CREATE INDEX chat_members_user ON chat_members(user_id);

CREATE TABLE chat_messages (
  id INTEGER PRIMARY KEY,
  chat_id INTEGER NOT NULL REFERENCES chats(id) ON DELETE CASCADE,
  user_id INTEGER REFERENCES users(id),
  text TEXT NOT NULL DEFAULT '',
  parent_id INTEGER REFERENCES chat_messages(id),
  forwarded_from_id INTEGER REFERENCES chat_messages(id),
  -- system messages: the kind and its value, as JSON
  system TEXT,
  sent_at TEXT NOT NULL,
  edited_at TEXT,
  deleted_at TEXT
);
CREATE INDEX chat_messages_chat ON chat_messages(chat_id, id);

CREATE TABLE chat_message_mentions (
  message_id INTEGER NOT NULL REFERENCES chat_messages(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  PRIMARY KEY (message_id, user_id)
);

-- Files and voice notes of messages, served by their unguessable uuid.
CREATE TABLE chat_medias (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  message_id INTEGER NOT NULL REFERENCES chat_messages(id) ON DELETE CASCADE,
  kind TEXT NOT NULL CHECK (kind IN ('media', 'audio')),
  name TEXT NOT NULL,
  mime TEXT NOT NULL,
  size INTEGER NOT NULL,
  duration REAL,
  bytes BLOB NOT NULL,
  sort INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX chat_medias_message ON chat_medias(message_id);

CREATE TABLE chat_reactions (
  message_id INTEGER NOT NULL REFERENCES chat_messages(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  emoji TEXT NOT NULL,
  created_at TEXT NOT NULL,
  PRIMARY KEY (message_id, user_id, emoji)
);
