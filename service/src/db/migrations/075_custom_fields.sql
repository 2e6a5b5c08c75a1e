-- Custom fields of an environment, the choices of its select fields, each
-- card's value of a field (one per card and field, kept as text), the files
-- attached to file fields and the fields a card's subtask table shows.
CREATE TABLE input_cards (
  id INTEGER PRIMARY KEY,
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  type TEXT NOT NULL,
  sort INTEGER NOT NULL DEFAULT 0,
  hide INTEGER NOT NULL DEFAULT 0 CHECK (hide IN (0, 1)),
  view_option TEXT NOT NULL DEFAULT 'BOTH' CHECK (view_option IN ('BOTH', 'ONLY_CARD', 'ONLY_DETAIL')),
  relation_environment_id INTEGER REFERENCES environments(id) ON DELETE SET NULL,
  color TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX input_cards_environment ON input_cards (environment_id, sort);

CREATE TABLE option_selects (
  id INTEGER PRIMARY KEY,
  input_card_id INTEGER NOT NULL REFERENCES input_cards(id) ON DELETE CASCADE,
  content TEXT NOT NULL,
  color TEXT NOT NULL
);
CREATE INDEX option_selects_input ON option_selects (input_card_id);

CREATE TABLE content_inputs (
  id INTEGER PRIMARY KEY,
  card_id INTEGER NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
  input_card_id INTEGER NOT NULL REFERENCES input_cards(id) ON DELETE CASCADE,
  content TEXT NOT NULL DEFAULT 'null',
  option_select_id INTEGER REFERENCES option_selects(id) ON DELETE SET NULL,
  relation_card_id INTEGER REFERENCES cards(id) ON DELETE SET NULL,
  relation_environment_id INTEGER REFERENCES environments(id) ON DELETE SET NULL,
  currency_code TEXT,
  country_code TEXT,
  read_only INTEGER NOT NULL DEFAULT 0 CHECK (read_only IN (0, 1)),
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  UNIQUE (card_id, input_card_id)
);

CREATE TABLE input_files (
  id INTEGER PRIMARY KEY,
  card_id INTEGER NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
  input_card_id INTEGER NOT NULL REFERENCES input_cards(id) ON DELETE CASCADE,
  content_inputs_id INTEGER REFERENCES content_inputs(id) ON DELETE SET NULL,
  user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  path TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  extension TEXT NOT NULL,
  mime TEXT NOT NULL,
  size_bytes INTEGER NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX input_files_card ON input_files (card_id, input_card_id);

CREATE TABLE show_input_tasks (
  id INTEGER PRIMARY KEY,
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  input_card_id INTEGER NOT NULL REFERENCES input_cards(id) ON DELETE CASCADE,
  UNIQUE (environment_id, input_card_id)
);
