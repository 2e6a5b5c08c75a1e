-- Each person's notifications: the inbox (read or not) and the archive.
CREATE TABLE notifications (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  enterprise_id INTEGER REFERENCES enterprises(id) ON DELETE CASCADE,
  notification_type TEXT NOT NULL,
  card_id INTEGER,
  environment_id INTEGER,
  chat_id INTEGER,
  is_invite INTEGER NOT NULL DEFAULT 0,
  context TEXT NOT NULL DEFAULT '{}',
  verified INTEGER NOT NULL DEFAULT 0,
  archived INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX notifications_user ON notifications(user_id, archived, id);

-- Delivery choices and the do-not-disturb schedule, one JSON record per person.
CREATE TABLE notification_preferences (
  user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  settings TEXT NOT NULL DEFAULT '{}',
  reminder_snoozed_until TEXT,
  updated_at TEXT NOT NULL
);

-- One row per open tab or desktop window; a person's status follows their connections.
CREATE TABLE presence_connections (
  connection_id TEXT NOT NULL,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  device TEXT NOT NULL,
  state TEXT NOT NULL CHECK (state IN ('active', 'idle')),
  seen_at TEXT NOT NULL,
  PRIMARY KEY (user_id, connection_id)
);
