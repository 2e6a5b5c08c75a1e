-- The automatic behaviours of each WhatsApp number, and the inbound webhooks
-- through which outside systems post into a channel or a number's leads.
CREATE TABLE wp_automations (
  wp_number_id INTEGER NOT NULL REFERENCES wp_numbers(id) ON DELETE CASCADE,
  type TEXT NOT NULL,
  enabled INTEGER NOT NULL DEFAULT 0,
  config TEXT NOT NULL DEFAULT '{}',
  updated_at TEXT NOT NULL,
  PRIMARY KEY (wp_number_id, type)
);

CREATE TABLE inbound_webhooks (
  id INTEGER PRIMARY KEY,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  type TEXT NOT NULL CHECK (type IN ('chat', 'whatsapp')),
  chat_id INTEGER REFERENCES chats(id) ON DELETE CASCADE,
  wp_number_id INTEGER REFERENCES wp_numbers(id) ON DELETE CASCADE,
  environment_id INTEGER REFERENCES environments(id) ON DELETE CASCADE,
  pipeline_id INTEGER REFERENCES pipelines(id) ON DELETE CASCADE,
  name TEXT,
  active INTEGER NOT NULL DEFAULT 1,
  -- the capability in the address (random, 32 bytes) and the signing secret; neither is logged
  token TEXT NOT NULL,
  secret TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE UNIQUE INDEX inbound_webhooks_chat ON inbound_webhooks(chat_id) WHERE chat_id IS NOT NULL;
CREATE INDEX inbound_webhooks_enterprise ON inbound_webhooks(enterprise_id);

