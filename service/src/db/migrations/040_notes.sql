-- Notes of a person inside a company, the people they are shared with,
-- note folders, the edit lock of a shared note, discussions on text ranges
-- and each person's notes style (sort mode, tree order).
CREATE TABLE note_folders (
  id INTEGER PRIMARY KEY,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  parent_id INTEGER REFERENCES note_folders(id) ON DELETE CASCADE,
  card_id INTEGER,
  name TEXT NOT NULL,
  emoji TEXT NOT NULL DEFAULT '',
  color TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX note_folders_owner ON note_folders(enterprise_id, user_id);

CREATE TABLE notes (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id),
  folder_note_id INTEGER REFERENCES note_folders(id) ON DELETE SET NULL,
  card_id INTEGER,
  title TEXT,
  info TEXT NOT NULL DEFAULT '',
  description TEXT NOT NULL DEFAULT '',
  -- every title or body write raises it; a write based on an older one is refused
  version INTEGER NOT NULL DEFAULT 1,
  status TEXT NOT NULL DEFAULT 'Ativa' CHECK (status IN ('Ativa', 'Arquivada', 'Excluida')),
  pinned_at TEXT,
  position INTEGER NOT NULL DEFAULT 0,
  updated_by INTEGER REFERENCES users(id),
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX notes_owner ON notes(enterprise_id, user_id);

-- The people besides the owner who read and write a note.
CREATE TABLE note_users (
  note_id INTEGER NOT NULL REFERENCES notes(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  PRIMARY KEY (note_id, user_id)
);

CREATE TABLE note_locks (
  note_id INTEGER PRIMARY KEY REFERENCES notes(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  locked_since TEXT NOT NULL,
  expires_at TEXT NOT NULL
);

CREATE TABLE note_discussions (
  id TEXT PRIMARY KEY,
  note_id INTEGER NOT NULL REFERENCES notes(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id),
  document_content TEXT,
  is_resolved INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);

CREATE TABLE note_comments (
  id TEXT PRIMARY KEY,
  discussion_id TEXT NOT NULL REFERENCES note_discussions(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id),
  content_rich TEXT NOT NULL,
  is_edited INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);

CREATE TABLE notes_styles (
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  style TEXT NOT NULL,
  PRIMARY KEY (enterprise_id, user_id)
);
