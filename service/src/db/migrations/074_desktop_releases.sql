-- Desktop releases and their installer files.
CREATE TABLE releases (
  id INTEGER PRIMARY KEY,
  version TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'draft' CHECK (status IN ('draft', 'published', 'archived')),
  is_critical INTEGER NOT NULL DEFAULT 0,
  rollout_percent INTEGER NOT NULL DEFAULT 100,
  notes TEXT,
  created_at TEXT NOT NULL,
  published_at TEXT
);
CREATE INDEX releases_status ON releases(status);

CREATE TABLE release_assets (
  id INTEGER PRIMARY KEY,
  release_id INTEGER NOT NULL REFERENCES releases(id) ON DELETE CASCADE,
  target TEXT NOT NULL,
  kind TEXT NOT NULL DEFAULT 'installer',
  installer_url TEXT NOT NULL,
  file_size INTEGER,
  downloads_count INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE INDEX release_assets_release ON release_assets(release_id);
