-- The manual order of each person's chat list sections, per company, as the page sends it.
CREATE TABLE chat_list_styles (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  style TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (user_id, enterprise_id)
);
