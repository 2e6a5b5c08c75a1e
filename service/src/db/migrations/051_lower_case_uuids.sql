-- Uuids are compared in lower case: rows stored with upper-case letters before
-- (columns made on the page, comments) are brought to it. A row whose lower-case
-- form another row holds already is left as it was rather than fail the start.
UPDATE OR IGNORE users SET uuid = lower(uuid) WHERE uuid <> lower(uuid);
UPDATE OR IGNORE enterprises SET uuid = lower(uuid) WHERE uuid <> lower(uuid);
UPDATE OR IGNORE invitations SET uuid = lower(uuid) WHERE uuid <> lower(uuid);
UPDATE OR IGNORE files SET uuid = lower(uuid) WHERE uuid <> lower(uuid);
UPDATE OR IGNORE environments SET uuid = lower(uuid) WHERE uuid <> lower(uuid);
UPDATE OR IGNORE pipelines SET uuid = lower(uuid) WHERE uuid <> lower(uuid);
UPDATE OR IGNORE cards SET uuid = lower(uuid) WHERE uuid <> lower(uuid);
UPDATE OR IGNORE chat_medias SET uuid = lower(uuid) WHERE uuid <> lower(uuid);
UPDATE OR IGNORE annexes SET uuid = lower(uuid) WHERE uuid <> lower(uuid);
UPDATE OR IGNORE notes SET uuid = lower(uuid) WHERE uuid <> lower(uuid);
UPDATE OR IGNORE environment_models SET uuid = lower(uuid) WHERE uuid <> lower(uuid);
UPDATE OR IGNORE card_comments SET uuid = lower(uuid) WHERE uuid <> lower(uuid);
