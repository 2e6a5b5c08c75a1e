-- The profile's own fields, the address or number waiting for its code, and the
-- avatar colour a person picks per company.
ALTER TABLE users ADD COLUMN first_name TEXT;
ALTER TABLE users ADD COLUMN last_name TEXT;
ALTER TABLE users ADD COLUMN about TEXT NOT NULL DEFAULT '';
ALTER TABLE users ADD COLUMN url TEXT NOT NULL DEFAULT '';
ALTER TABLE users ADD COLUMN company TEXT NOT NULL DEFAULT '';
ALTER TABLE users ADD COLUMN pending_email TEXT;
ALTER TABLE users ADD COLUMN pending_phone TEXT;
ALTER TABLE enterprise_members ADD COLUMN icon_color TEXT;

-- Restore links mailed to the owner when a company is deleted (digest only).
CREATE TABLE enterprise_restore_tokens (
  id INTEGER PRIMARY KEY,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  token_hash TEXT NOT NULL UNIQUE,
  expires_at TEXT NOT NULL,
  used_at TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX enterprise_restore_tokens_company ON enterprise_restore_tokens(enterprise_id);
