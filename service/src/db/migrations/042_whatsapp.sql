-- WhatsApp numbers bound to environments, their contacts (each tied to a lead card), conversations and messages.
CREATE TABLE wp_numbers (
  id INTEGER PRIMARY KEY,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  environment_id INTEGER NOT NULL UNIQUE REFERENCES environments(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  phone_number TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL DEFAULT 'disconnected',
  provider TEXT NOT NULL DEFAULT 'waha',
  send_attendant_name INTEGER NOT NULL DEFAULT 0,
  default_pipeline_id INTEGER REFERENCES pipelines(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL
);

CREATE TABLE wp_contacts (
  id TEXT PRIMARY KEY,
  wp_number_id INTEGER NOT NULL REFERENCES wp_numbers(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  phone TEXT NOT NULL,
  card_id INTEGER REFERENCES cards(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL,
  UNIQUE (wp_number_id, phone)
);

CREATE TABLE wp_conversations (
  id INTEGER PRIMARY KEY,
  contact_id TEXT NOT NULL REFERENCES wp_contacts(id) ON DELETE CASCADE,
  status TEXT NOT NULL DEFAULT 'open',
  is_current INTEGER NOT NULL DEFAULT 1,
  unread_count INTEGER NOT NULL DEFAULT 0,
  last_message_at TEXT,
  resolved_at TEXT
);
CREATE INDEX wp_conversations_contact ON wp_conversations(contact_id, is_current);

CREATE TABLE wp_messages (
  id TEXT PRIMARY KEY,
  conversation_id INTEGER NOT NULL REFERENCES wp_conversations(id) ON DELETE CASCADE,
  from_me INTEGER NOT NULL,
  type TEXT NOT NULL DEFAULT 'text',
  content TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL DEFAULT 'sent',
  error_code TEXT,
  error_message TEXT,
  quoted_message_id TEXT REFERENCES wp_messages(id) ON DELETE SET NULL,
  sender_user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX wp_messages_conversation ON wp_messages(conversation_id, created_at);
