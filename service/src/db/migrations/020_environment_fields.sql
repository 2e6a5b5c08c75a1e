-- Where each card field shows in an environment: level 0 is the task itself,
-- level n the subtasks n levels below it. A field without a row shows everywhere.
CREATE TABLE environment_field_visibility (
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  level INTEGER NOT NULL DEFAULT 0,
  field TEXT NOT NULL,
  view_option TEXT NOT NULL CHECK (view_option IN ('BOTH', 'CARD', 'DETAIL', 'NONE')),
  PRIMARY KEY (environment_id, level, field)
);
