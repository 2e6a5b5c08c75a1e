-- The chat a connection opens between the two companies ('connect' chats).
ALTER TABLE chats ADD COLUMN connection_id INTEGER REFERENCES enterprise_connections(id) ON DELETE CASCADE;
CREATE INDEX chats_connection ON chats(connection_id) WHERE connection_id IS NOT NULL;
