-- Staff of the service (the back office that moderates the public template catalogue).
ALTER TABLE users ADD COLUMN is_staff INTEGER NOT NULL DEFAULT 0;

CREATE TABLE environment_model_categories (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  slug TEXT NOT NULL UNIQUE,
  description TEXT,
  color TEXT,
  thumbnail TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);

-- A saved shape of an environment: columns, views, labels and optionally its cards.
CREATE TABLE environment_models (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  enterprise_id INTEGER REFERENCES enterprises(id) ON DELETE CASCADE,
  user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  -- the environment it was made from, while it exists
  environment_id INTEGER REFERENCES environments(id) ON DELETE SET NULL,
  name TEXT NOT NULL,
  description TEXT NOT NULL DEFAULT '',
  icon TEXT NOT NULL DEFAULT '',
  color TEXT,
  thumbnail TEXT,
  public INTEGER NOT NULL DEFAULT 0,
  -- 'pending' while the service builds it from its environment, then 'active'
  status TEXT NOT NULL DEFAULT 'active' CHECK (status IN ('pending', 'active')),
  -- moderation of a public template; NULL for private ones
  review TEXT CHECK (review IN ('pending_approval', 'approved', 'rejected')),
  save_cards INTEGER NOT NULL DEFAULT 0,
  -- JSON texts: category names, view names, columns {name, color}, labels {name, color}, cards {title, column, priority}
  categories TEXT NOT NULL DEFAULT '[]',
  views TEXT NOT NULL DEFAULT '["board"]',
  pipelines TEXT NOT NULL DEFAULT '[]',
  tags TEXT NOT NULL DEFAULT '[]',
  cards TEXT NOT NULL DEFAULT '[]',
  downloads_count INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX environment_models_enterprise ON environment_models(enterprise_id);
CREATE INDEX environment_models_catalogue ON environment_models(public, review);

-- The global search lists a company's most recently changed cards first.
CREATE INDEX cards_recent ON cards(enterprise_id, updated_at, id, title);
