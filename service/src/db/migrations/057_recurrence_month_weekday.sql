-- Monthly rules on a weekday of the month ("the last Friday"): the weekday
-- (0 = Sunday) and which one, "first" or "last".
ALTER TABLE card_recurrences ADD COLUMN weak_days INTEGER;
ALTER TABLE card_recurrences ADD COLUMN week_of_month TEXT CHECK (week_of_month IN ('first', 'last'));
