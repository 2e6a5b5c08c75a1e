-- What the board columns carry beyond their look: the list view's arrangement of
-- a column's fields and the "only responsible people see its cards" flag.
ALTER TABLE pipelines ADD COLUMN column_order TEXT;
ALTER TABLE pipelines ADD COLUMN only_responsable_card INTEGER NOT NULL DEFAULT 0;
CREATE INDEX pipelines_environment_sort ON pipelines(environment_id, sort);

-- Each user's choice of the card fields shown on the board and the list, per environment.
CREATE TABLE environment_column_visibility (
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  visibility TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (environment_id, user_id)
);
