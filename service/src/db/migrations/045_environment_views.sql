-- The views an environment offers as tabs beside its board (2 list, 3 calendar,
-- 4 charts; 1 is the board itself, always there). Every environment starts
-- with all four, however it was made; the settings dialog takes them off and
-- puts them back.
CREATE TABLE environment_views (
  id INTEGER PRIMARY KEY,
  environment_id INTEGER NOT NULL REFERENCES environments(id) ON DELETE CASCADE,
  all_view_id INTEGER NOT NULL CHECK (all_view_id BETWEEN 1 AND 4),
  user_id INTEGER REFERENCES users(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX environment_views_environment ON environment_views(environment_id, all_view_id);

INSERT INTO environment_views (environment_id, all_view_id, user_id, created_at)
  SELECT e.id, v.view, e.user_id, e.created_at FROM environments e, (SELECT 1 AS view UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) v;

CREATE TRIGGER environment_views_standard AFTER INSERT ON environments
BEGIN
  INSERT INTO environment_views (environment_id, all_view_id, user_id, created_at)
    SELECT NEW.id, v.view, NEW.user_id, NEW.created_at FROM (SELECT 1 AS view UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) v;
END;
