-- Public forms whose submissions become cards in a chosen column: the form
-- with its builder step, target, fields, domain, safety and looks; the people
-- its distribution hands cards to; each view of the public page; the card of
-- each submission; and the custom fields the form shows, in their order.
CREATE TABLE forms (
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  enterprise_id INTEGER NOT NULL REFERENCES enterprises(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id),
  name TEXT NOT NULL DEFAULT '',
  description TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL DEFAULT 'draft' CHECK (status IN ('draft', 'published')),
  stage INTEGER NOT NULL DEFAULT 1 CHECK (stage BETWEEN 1 AND 6),
  environment_id INTEGER REFERENCES environments(id) ON DELETE SET NULL,
  pipeline_id INTEGER REFERENCES pipelines(id) ON DELETE SET NULL,
  queue INTEGER NOT NULL DEFAULT 0 CHECK (queue IN (0, 1, 2)),
  distribution_type TEXT NOT NULL DEFAULT 'none' CHECK (distribution_type IN ('none', 'round_robin', 'selected_round_robin', 'manual')),
  -- JSON: the fields object, or the older array of field codes
  selected_fields TEXT,
  domain TEXT NOT NULL DEFAULT '',
  link TEXT NOT NULL DEFAULT '',
  success_url TEXT NOT NULL DEFAULT '',
  embed_urls TEXT NOT NULL DEFAULT '[]',
  captcha INTEGER NOT NULL DEFAULT 0 CHECK (captcha IN (0, 1)),
  captcha_type TEXT NOT NULL DEFAULT 'cloudflare' CHECK (captcha_type IN ('cloudflare', 'google')),
  public_token TEXT NOT NULL DEFAULT '',
  private_token TEXT NOT NULL DEFAULT '',
  theme TEXT NOT NULL DEFAULT 'light' CHECK (theme IN ('light', 'dark')),
  style INTEGER NOT NULL DEFAULT 1 CHECK (style IN (0, 1)),
  color TEXT,
  photo TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX forms_enterprise ON forms (enterprise_id, id);

CREATE TABLE form_responsibles (
  form_id INTEGER NOT NULL REFERENCES forms(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  PRIMARY KEY (form_id, user_id)
);

CREATE TABLE form_views (
  id INTEGER PRIMARY KEY,
  form_id INTEGER NOT NULL REFERENCES forms(id) ON DELETE CASCADE,
  viewed_at TEXT NOT NULL
);
CREATE INDEX form_views_form ON form_views (form_id, viewed_at);

CREATE TABLE form_submissions (
  form_id INTEGER NOT NULL REFERENCES forms(id) ON DELETE CASCADE,
  card_id INTEGER NOT NULL UNIQUE REFERENCES cards(id) ON DELETE CASCADE,
  PRIMARY KEY (form_id, card_id)
);

CREATE TABLE form_inputs (
  form_id INTEGER NOT NULL REFERENCES forms(id) ON DELETE CASCADE,
  input_card_id INTEGER NOT NULL REFERENCES input_cards(id) ON DELETE CASCADE,
  sort INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (form_id, input_card_id)
);
