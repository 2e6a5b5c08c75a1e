-- Tasks made from chat messages: a message shows the cards created from it.
CREATE TABLE chat_message_cards (
  message_id INTEGER NOT NULL REFERENCES chat_messages(id) ON DELETE CASCADE,
  card_id INTEGER NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
  created_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL,
  PRIMARY KEY (message_id, card_id)
);
CREATE INDEX chat_message_cards_card ON chat_message_cards(card_id);
