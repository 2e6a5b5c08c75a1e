-- The filters an environment's managers set for everyone, one per view, and
-- each person's own last filters per environment and view.
CREATE TABLE environment_default_filters (
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  view TEXT NOT NULL CHECK (view IN ('kanban', 'list', 'calendar', 'grafic')),
  filter TEXT,
  updated_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (environment_id, view)
);

CREATE TABLE user_session_filters (
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  view TEXT NOT NULL CHECK (view IN ('kanban', 'list', 'calendar', 'grafic')),
  filters TEXT,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (environment_id, user_id, view)
);

CREATE INDEX cards_creator ON cards(enterprise_id, user_id);
