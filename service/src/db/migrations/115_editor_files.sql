-- Files put into rich-text documents (note bodies, card descriptions): the
-- document keeps only the address, so each file is reached by a key of its own.
CREATE TABLE editor_files (
  id INTEGER PRIMARY KEY,
  key TEXT NOT NULL UNIQUE,
  path TEXT NOT NULL,
  user_id INTEGER NOT NULL REFERENCES users(id),
  note_id INTEGER REFERENCES notes(id) ON DELETE SET NULL,
  card_id INTEGER REFERENCES cards(id) ON DELETE SET NULL,
  name TEXT NOT NULL,
  mime TEXT NOT NULL,
  size_bytes INTEGER NOT NULL,
  created_at TEXT NOT NULL
);
