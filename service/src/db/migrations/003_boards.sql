-- Environments (boards), their columns, cards and the card-column links.
CREATE TABLE environments (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  photo TEXT NOT NULL DEFAULT '',
  color TEXT,
  folder_id INTEGER,
  permission TEXT NOT NULL DEFAULT 'public' CHECK (permission IN ('public', 'private')),
  user_id INTEGER NOT NULL REFERENCES users(id),
  sort INTEGER NOT NULL DEFAULT 0,
  deleted_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX environments_enterprise ON environments(enterprise_id);

CREATE TABLE environment_members (
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  role_environment TEXT NOT NULL CHECK (role_environment IN ('owner', 'complete_access', 'edit', 'comment', 'view')),
  PRIMARY KEY (environment_id, user_id)
);

CREATE TABLE pipelines (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  color TEXT,
  photo TEXT,
  hide INTEGER NOT NULL DEFAULT 0,
  sort INTEGER NOT NULL DEFAULT 0,
  deleted_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX pipelines_environment ON pipelines(environment_id);

CREATE TABLE cards (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id),
  title TEXT NOT NULL DEFAULT '',
  description TEXT NOT NULL DEFAULT '',
  content TEXT,
  annotation TEXT,
  priority TEXT,
  due_date TEXT,
  start_date TEXT,
  end_date TEXT,
  date_conclusion TEXT,
  progress TEXT,
  status_changed_at TEXT NOT NULL,
  parent_card_id INTEGER REFERENCES cards(id) ON DELETE CASCADE,
  checklist INTEGER NOT NULL DEFAULT 0,
  sort INTEGER NOT NULL DEFAULT 0,
  email TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '',
  private INTEGER NOT NULL DEFAULT 0,
  deleted_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX cards_enterprise ON cards(enterprise_id);
CREATE INDEX cards_parent ON cards(parent_card_id);

CREATE TABLE card_pivots (
  id INTEGER PRIMARY KEY,
  card_id INTEGER NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
  pipeline_id INTEGER NOT NULL REFERENCES pipelines(id) ON DELETE CASCADE,
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  sort_card INTEGER NOT NULL DEFAULT 0,
  UNIQUE (card_id, pipeline_id)
);
CREATE INDEX card_pivots_pipeline ON card_pivots(pipeline_id, sort_card);
