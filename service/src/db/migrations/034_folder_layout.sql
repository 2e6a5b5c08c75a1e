-- Each user's order of a company's folders and environments and the open
-- state of each folder, kept whole as the page sends it.
CREATE TABLE sidebar_styles (
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  style TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (enterprise_id, user_id)
);
