-- Invitations that carry environments and can be revoked; former members; leads with a responsible person.
CREATE TABLE invitations_next (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  email TEXT NOT NULL,
  role TEXT NOT NULL CHECK (role IN ('owner', 'manager', 'member')),
  invited_by INTEGER REFERENCES users(id),
  status TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'accepted', 'rejected', 'revoked')),
  expires_at TEXT NOT NULL,
  responded_at TEXT,
  created_at TEXT NOT NULL,
  environment_role TEXT
);
INSERT INTO invitations_next (id, uuid, enterprise_id, email, role, invited_by, status, expires_at, responded_at, created_at)
  SELECT id, uuid, enterprise_id, email, role, invited_by, status, expires_at, responded_at, created_at FROM invitations;
DROP TABLE invitations;
ALTER TABLE invitations_next RENAME TO invitations;
CREATE INDEX invitations_email ON invitations(email, status);

-- The environments an invitation opens on joining.
CREATE TABLE invitation_environments (
  invitation_id INTEGER NOT NULL REFERENCES invitations(id) ON DELETE CASCADE,
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  PRIMARY KEY (invitation_id, environment_id)
);

-- People who left or were removed, listed as inactive members.
CREATE TABLE former_members (
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  role TEXT NOT NULL,
  removed_at TEXT NOT NULL,
  PRIMARY KEY (enterprise_id, user_id)
);

-- Leads of a company; a person responsible for any cannot leave before handing them over.
CREATE TABLE leads (
  id INTEGER PRIMARY KEY,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  phone TEXT NOT NULL DEFAULT '',
  responsible_user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX leads_responsible ON leads(enterprise_id, responsible_user_id);
