-- Whether an environment hides the fields without a value on its cards
-- ("Ocultar campos vazios"): one row per environment, made the first time
-- someone sets it; an environment without a row shows every field.
CREATE TABLE environment_hidden_inputs (
  id INTEGER PRIMARY KEY,
  environment_id INTEGER NOT NULL UNIQUE REFERENCES environments(id) ON DELETE CASCADE,
  ishidden INTEGER NOT NULL DEFAULT 0 CHECK (ishidden IN (0, 1)),
  user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  updated_at TEXT NOT NULL
);
