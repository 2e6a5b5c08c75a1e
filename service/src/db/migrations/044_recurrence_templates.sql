-- The card a recurrence created this one from (its rule's card or template card).
ALTER TABLE cards ADD COLUMN recurrent_parent_id INTEGER REFERENCES cards(id) ON DELETE SET NULL;

-- Task templates: a card kept aside (on no board) as the pattern of new cards of an environment.
CREATE TABLE card_models (
  id INTEGER PRIMARY KEY,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  card_id INTEGER NOT NULL UNIQUE REFERENCES cards(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  icon TEXT NOT NULL DEFAULT 'file-text',
  is_default INTEGER NOT NULL DEFAULT 0,
  created_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX card_models_environment ON card_models(environment_id);
-- at most one default template per environment
CREATE UNIQUE INDEX card_models_one_default ON card_models(environment_id) WHERE is_default = 1;

-- The recurrence of a card or a template (through the template's card): one rule each.
CREATE TABLE card_recurrences (
  id INTEGER PRIMARY KEY,
  card_id INTEGER NOT NULL UNIQUE REFERENCES cards(id) ON DELETE CASCADE,
  card_type TEXT NOT NULL CHECK (card_type IN ('card', 'model')),
  frequency TEXT NOT NULL CHECK (frequency IN ('daily', 'weekly', 'monthly', 'yearly')),
  interval INTEGER NOT NULL DEFAULT 1,
  quantity INTEGER NOT NULL DEFAULT 1,
  time TEXT NOT NULL DEFAULT '09:00',
  -- JSON list of days 0 (Sunday) to 6
  week_days TEXT NOT NULL DEFAULT '[]',
  mouth_day INTEGER,
  start_date TEXT,
  end_date TEXT,
  -- the day intervals count from when there is no start: the day the rule was saved
  anchor_date TEXT NOT NULL,
  time_zone TEXT NOT NULL DEFAULT 'America/Sao_Paulo',
  environment_id INTEGER REFERENCES environments(id) ON DELETE SET NULL,
  pipeline_id INTEGER REFERENCES pipelines(id) ON DELETE SET NULL,
  active INTEGER NOT NULL DEFAULT 1,
  -- UTC "yyyy-MM-dd HH:mm:ss"; NULL once the rule has no run left
  next_run_at TEXT,
  last_run_at TEXT,
  created_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX card_recurrences_due ON card_recurrences(active, next_run_at);
