-- Spreadsheet imports and exports run as jobs. An uploaded CSV waits under
-- a file token until it is imported or expires; an export's file is kept
-- for a week.
CREATE TABLE spreadsheet_uploads (
  id INTEGER PRIMARY KEY,
  token TEXT NOT NULL UNIQUE,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  path TEXT NOT NULL,
  filename TEXT NOT NULL,
  size_bytes INTEGER NOT NULL,
  skip_rows INTEGER NOT NULL DEFAULT 0,
  expires_at TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX spreadsheet_uploads_expiry ON spreadsheet_uploads (expires_at);

CREATE TABLE spreadsheet_jobs (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  type TEXT NOT NULL CHECK (type IN ('import', 'export')),
  status TEXT NOT NULL CHECK (status IN ('preview', 'pending', 'processing', 'done', 'failed')),
  filename TEXT NOT NULL,
  environment_id INTEGER REFERENCES environments(id) ON DELETE SET NULL,
  -- the request as the job runs it (mapping, export type, filters)
  options TEXT NOT NULL DEFAULT '{}',
  upload_path TEXT,
  file_path TEXT,
  processed_rows INTEGER NOT NULL DEFAULT 0,
  total_rows INTEGER,
  error_message TEXT,
  finished_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX spreadsheet_jobs_company ON spreadsheet_jobs (enterprise_id, type, created_at);
