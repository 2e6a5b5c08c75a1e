-- Edits and reactions of WhatsApp messages, messages scheduled in a conversation,
-- and the standard messages (templates) of each number.
ALTER TABLE wp_messages ADD COLUMN edited_at TEXT;
ALTER TABLE wp_messages ADD COLUMN reaction_me TEXT;
ALTER TABLE wp_messages ADD COLUMN reaction_contact TEXT;

CREATE TABLE wp_scheduled_messages (
  id INTEGER PRIMARY KEY,
  conversation_id INTEGER NOT NULL REFERENCES wp_conversations(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  type TEXT NOT NULL,
  content TEXT NOT NULL DEFAULT '',
  media_path TEXT,
  file_name TEXT,
  scheduled_at TEXT NOT NULL,
  -- pending, then sending while one runner holds it, then sent; failed when it could not go
  status TEXT NOT NULL DEFAULT 'pending',
  message_id TEXT REFERENCES wp_messages(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX wp_scheduled_due ON wp_scheduled_messages(status, scheduled_at);
CREATE INDEX wp_scheduled_conversation ON wp_scheduled_messages(conversation_id);

CREATE TABLE wp_standard_messages (
  id INTEGER PRIMARY KEY,
  wp_number_id INTEGER NOT NULL REFERENCES wp_numbers(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  content TEXT NOT NULL DEFAULT '',
  -- [{url, type, fileName, mimetype, caption}]
  attachments TEXT NOT NULL DEFAULT '[]',
  created_at TEXT NOT NULL
);
CREATE INDEX wp_standard_messages_number ON wp_standard_messages(wp_number_id);
