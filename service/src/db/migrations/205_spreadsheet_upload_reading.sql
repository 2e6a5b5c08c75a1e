-- What the preview read of an upload (its headers made unique, its data rows), kept with it so
-- that its import starts without reading the file again.
ALTER TABLE spreadsheet_uploads ADD COLUMN headers TEXT NOT NULL DEFAULT '[]';
ALTER TABLE spreadsheet_uploads ADD COLUMN total_rows INTEGER NOT NULL DEFAULT 0;
-- uploads previewed before hold neither: they expire now, their files go with the next sweep
UPDATE spreadsheet_uploads SET expires_at = created_at;
