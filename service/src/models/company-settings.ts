import type { Db } from "../db/database.js";

export interface CompanyFields {
  name: string;
  description: string | null;
  links: string | null;
  ddi: string;
}

/** The workspace form's fields. */
export function updateCompanyFields(db: Db, enterpriseId: number, fields: CompanyFields, stamp: string): void {
  db.prepare("UPDATE enterprises SET name = ?, description = ?, links = ?, ddi = ?, updated_at = ? WHERE id = ?").run(
    fields.name,
    fields.description,
    fields.links,
    fields.ddi,
    stamp,
    enterpriseId,
  );
}

/** Sets or clears the logo address. */
export function setCompanyPhoto(db: Db, enterpriseId: number, photo: string | null, stamp: string): void {
  db.prepare("UPDATE enterprises SET photo = ?, updated_at = ? WHERE id = ?").run(photo, stamp, enterpriseId);
}
