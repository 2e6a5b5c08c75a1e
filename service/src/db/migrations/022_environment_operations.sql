-- Folders of a company's environments, each user's favourite environments and
-- the board view a user opens an environment on.
CREATE TABLE folders (
  id INTEGER PRIMARY KEY,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id),
  name TEXT NOT NULL,
  emoji TEXT NOT NULL DEFAULT '',
  color TEXT,
  parent_id INTEGER REFERENCES folders(id) ON DELETE CASCADE,
  deleted_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX folders_enterprise ON folders(enterprise_id);

CREATE TABLE environment_favorites (
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  PRIMARY KEY (environment_id, user_id)
);

CREATE TABLE environment_view_users (
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  all_view_id INTEGER NOT NULL,
  PRIMARY KEY (environment_id, user_id)
);
