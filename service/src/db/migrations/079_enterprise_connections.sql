-- Connections between two companies (Vorn Connect): the e-mail invitation
-- that proposes one, the link itself, and the members each side shares.
CREATE TABLE enterprise_connection_invites (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  sender_enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  sent_by INTEGER NOT NULL REFERENCES users(id),
  recipient_email TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'accepted', 'rejected', 'cancelled')),
  -- the account that signed up through this invitation: its first company accepts it
  registered_user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  expires_at TEXT NOT NULL,
  responded_at TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX enterprise_connection_invites_sender ON enterprise_connection_invites(sender_enterprise_id, status);
CREATE INDEX enterprise_connection_invites_email ON enterprise_connection_invites(recipient_email, status);

CREATE TABLE enterprise_connections (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  -- the inviting company and the accepting one; one link per pair while it lasts
  enterprise_a_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  enterprise_b_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  invite_id INTEGER REFERENCES enterprise_connection_invites(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL,
  CHECK (enterprise_a_id <> enterprise_b_id)
);
CREATE INDEX enterprise_connections_a ON enterprise_connections(enterprise_a_id);
CREATE INDEX enterprise_connections_b ON enterprise_connections(enterprise_b_id);

CREATE TABLE enterprise_connection_users (
  id INTEGER PRIMARY KEY,
  connection_id INTEGER NOT NULL REFERENCES enterprise_connections(id) ON DELETE CASCADE,
  -- the company that shares the person (one of the connection's two)
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  UNIQUE (connection_id, enterprise_id, user_id)
);
CREATE INDEX enterprise_connection_users_connection ON enterprise_connection_users(connection_id);
