-- Uploads to the object storage: one row per presigned PUT or multipart
-- session, issued to one user; the parts of a session as they arrive; and
-- the files attached to cards.
CREATE TABLE uploads (
  id INTEGER PRIMARY KEY,
  upload_key TEXT NOT NULL UNIQUE,
  kind TEXT NOT NULL CHECK (kind IN ('presigned', 'multipart')),
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  folder TEXT NOT NULL,
  path TEXT NOT NULL UNIQUE,
  original_name TEXT NOT NULL,
  extension TEXT,
  content_type TEXT NOT NULL,
  size_bytes INTEGER NOT NULL,
  part_size INTEGER,
  status TEXT NOT NULL CHECK (status IN ('open', 'stored', 'aborted', 'attached')),
  created_at TEXT NOT NULL,
  completed_at TEXT
);

CREATE TABLE upload_parts (
  upload_id INTEGER NOT NULL REFERENCES uploads(id) ON DELETE CASCADE,
  part_number INTEGER NOT NULL,
  size_bytes INTEGER NOT NULL,
  etag TEXT NOT NULL,
  PRIMARY KEY (upload_id, part_number)
);

CREATE TABLE annexes (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  card_id INTEGER NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
  user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  name TEXT NOT NULL,
  extension TEXT NOT NULL,
  mime TEXT NOT NULL,
  size_bytes INTEGER NOT NULL,
  path TEXT NOT NULL,
  sort INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE INDEX annexes_by_card ON annexes (card_id, sort, id);
