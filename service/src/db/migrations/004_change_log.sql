-- One row per change, numbered by the deployment-wide `seq` that mutation answers and /sync carry.
-- AUTOINCREMENT keeps numbers from ever being reused, also after rows are removed.
CREATE TABLE change_log (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  entity TEXT NOT NULL,
  entity_id INTEGER NOT NULL,
  op TEXT NOT NULL CHECK (op IN ('create', 'update', 'delete')),
  payload TEXT NOT NULL,
  enterprise_id INTEGER,
  environment_id INTEGER,
  created_at TEXT NOT NULL
);
CREATE INDEX change_log_scope ON change_log(enterprise_id, seq);

-- Small facts about this database: `seq_floor` is the highest seq whose history is no longer kept.
CREATE TABLE meta (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
