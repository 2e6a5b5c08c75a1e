-- The role a responsible person holds on a private task (null: none given,
-- which grants viewing only), and the labels of each environment with their
-- placements on cards.
ALTER TABLE card_responsables ADD COLUMN role TEXT CHECK (role IS NULL OR role IN ('edit_content', 'comment', 'view'));

CREATE TABLE label_cards (
  id INTEGER PRIMARY KEY,
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  color TEXT NOT NULL,
  sort INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX label_cards_environment ON label_cards(environment_id, sort);

CREATE TABLE label_card_actives (
  id INTEGER PRIMARY KEY,
  card_id INTEGER NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
  label_card_id INTEGER NOT NULL REFERENCES label_cards(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  UNIQUE (card_id, label_card_id)
);
CREATE INDEX label_card_actives_label ON label_card_actives(label_card_id);
