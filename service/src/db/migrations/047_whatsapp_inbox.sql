-- Environment settings for WhatsApp leads, the member-only visibility of an environment,
-- the page's own id of a sent message (echoed so equal texts stay apart) and the media of a message.
ALTER TABLE environments ADD COLUMN only_member INTEGER NOT NULL DEFAULT 0;
ALTER TABLE environments ADD COLUMN wp_distribution_type TEXT NOT NULL DEFAULT 'none';
ALTER TABLE environments ADD COLUMN wp_selected_users TEXT NOT NULL DEFAULT '[]';
ALTER TABLE environments ADD COLUMN wp_notification_mode TEXT NOT NULL DEFAULT 'responsible_only';

ALTER TABLE wp_messages ADD COLUMN client_message_id TEXT;
ALTER TABLE wp_messages ADD COLUMN media_path TEXT;
ALTER TABLE wp_messages ADD COLUMN file_name TEXT;
CREATE UNIQUE INDEX wp_messages_client_id ON wp_messages(conversation_id, client_message_id) WHERE client_message_id IS NOT NULL;
