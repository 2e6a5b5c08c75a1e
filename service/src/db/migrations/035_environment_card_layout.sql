-- Each user's choice of how task details open inside an environment
-- (side sheet, modal or full page).
CREATE TABLE environment_card_layouts (
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  card_painel_size TEXT NOT NULL CHECK (card_painel_size IN ('sidebar', 'modal', 'full')),
  updated_at TEXT NOT NULL,
  PRIMARY KEY (environment_id, user_id)
);
