-- Whose turn it is next when a form hands its cards out in turn: a counter
-- per form, taken modulo the people at the moment of each submission.
ALTER TABLE forms ADD COLUMN next_turn INTEGER NOT NULL DEFAULT 0;
