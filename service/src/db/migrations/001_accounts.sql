-- People, their sign-in tokens and sessions, one-time codes.
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT,
  phone TEXT NOT NULL DEFAULT '',
  phone_verified_at TEXT,
  email_verified_at TEXT,
  timezone TEXT NOT NULL DEFAULT 'America/Sao_Paulo',
  color TEXT,
  profile_photo_path TEXT,
  status TEXT NOT NULL DEFAULT 'offline',
  away_type TEXT,
  dnd INTEGER NOT NULL DEFAULT 0,
  language TEXT NOT NULL DEFAULT 'pt-BR',
  desktop_theme TEXT NOT NULL DEFAULT 'light',
  google_sub TEXT UNIQUE,
  current_enterprise_id INTEGER,
  last_enterprise_id INTEGER,
  -- company of an invitation accepted at sign-in, reported by the last-company answer until a company is chosen
  accepted_invite_enterprise_id INTEGER,
  deleted_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);

CREATE TABLE user_sessions (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  platform TEXT NOT NULL DEFAULT 'web',
  app_version TEXT,
  created_at TEXT NOT NULL
);

-- Bearer tokens are kept as SHA-256 digests only.
CREATE TABLE auth_tokens (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  token_hash TEXT NOT NULL UNIQUE,
  user_session_id INTEGER REFERENCES user_sessions(id) ON DELETE SET NULL,
  expires_at TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX auth_tokens_user ON auth_tokens(user_id);

-- One-time codes and link tokens (digest only); `purpose` tells which flow owns them.
CREATE TABLE one_time_codes (
  id INTEGER PRIMARY KEY,
  purpose TEXT NOT NULL,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  code_hash TEXT NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  max_attempts INTEGER NOT NULL,
  expires_at TEXT NOT NULL,
  used_at TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX one_time_codes_lookup ON one_time_codes(purpose, code_hash);
CREATE INDEX one_time_codes_user ON one_time_codes(user_id, purpose);

-- Authorisation codes of the stand-in identity provider.
CREATE TABLE oauth_codes (
  id INTEGER PRIMARY KEY,
  code_hash TEXT NOT NULL UNIQUE,
  client_id TEXT NOT NULL,
  redirect_uri TEXT NOT NULL,
  code_challenge TEXT NOT NULL,
  subject TEXT NOT NULL,
  email TEXT NOT NULL,
  name TEXT NOT NULL,
  expires_at TEXT NOT NULL,
  used_at TEXT
);

-- Identities known to the stand-in identity provider (its "Google accounts").
CREATE TABLE idp_identities (
  subject TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL
);
