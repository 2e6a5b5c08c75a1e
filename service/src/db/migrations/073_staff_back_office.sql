-- The staff back office: its own sign-in tokens, the follow-up status of each client and the log of staff changes.

-- Staff bearer tokens are kept as SHA-256 digests only, apart from the product's tokens.
CREATE TABLE staff_tokens (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  token_hash TEXT NOT NULL UNIQUE,
  expires_at TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX staff_tokens_user ON staff_tokens(user_id);

-- Kept apart from the account, so a follow-up change touches nothing the client registered.
CREATE TABLE client_follow_ups (
  user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  sac_status TEXT NOT NULL CHECK (sac_status IN ('novo_cliente', 'em_atendimento', 'follow_up', 'concluido')),
  updated_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX client_follow_ups_status ON client_follow_ups(sac_status);

CREATE TABLE staff_audit_log (
  id INTEGER PRIMARY KEY,
  staff_user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  action TEXT NOT NULL,
  subject TEXT NOT NULL,
  detail TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL
);

CREATE INDEX users_created_at ON users(created_at);
