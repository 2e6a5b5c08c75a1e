-- Jobs over many cards, run after their start is answered.
CREATE TABLE bulk_actions (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  action TEXT NOT NULL,
  card_ids TEXT NOT NULL,
  params TEXT NOT NULL,
  parent_card_id INTEGER,
  status TEXT NOT NULL CHECK (status IN ('pending', 'running', 'completed', 'failed')),
  succeeded INTEGER NOT NULL DEFAULT 0,
  skipped TEXT NOT NULL DEFAULT '[]',
  error_message TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
