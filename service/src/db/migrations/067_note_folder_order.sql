-- The order a person gives their note folders by dragging them. Moving a
-- folder numbers all its new siblings; a folder made later keeps 0 and so
-- comes first, and folders never reordered sort by name.
ALTER TABLE note_folders ADD COLUMN position INTEGER NOT NULL DEFAULT 0;
