-- The due day beside the due date-time, and which placement is the card's home.
ALTER TABLE cards ADD COLUMN date TEXT;
ALTER TABLE card_pivots ADD COLUMN default_environment INTEGER NOT NULL DEFAULT 0;
CREATE INDEX card_pivots_card ON card_pivots(card_id);

-- The people responsible for a card.
CREATE TABLE card_responsables (
  card_id INTEGER NOT NULL REFERENCES cards(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  PRIMARY KEY (card_id, user_id)
);
