import type { Db } from "../db/database.js";
import { formatDate } from "../dates.js";

/** Test mode: `clients` more accounts, each owning a company, and `releases` more drafts with one file each (the back-office benchmark). */
export function addBackOfficeVolume(db: Db, now: Date, clients: number, releases: number): void {
  const at = (minutesAgo: number) => formatDate(new Date(now.getTime() - minutesAgo * 60_000));
  const user = db.prepare(
    "INSERT INTO users (uuid, name, email, phone, email_verified_at, phone_verified_at, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
  );
  const company = db.prepare("INSERT INTO enterprises (uuid, name, owner_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?)");
  const member = db.prepare("INSERT INTO enterprise_members (enterprise_id, user_id, role, created_at) VALUES (?, ?, 'owner', ?)");
  const release = db.prepare("INSERT INTO releases (version, status, created_at) VALUES (?, 'draft', ?)");
  const asset = db.prepare("INSERT INTO release_assets (release_id, target, installer_url, file_size, created_at) VALUES (?, 'windows-x86_64', ?, 52428800, ?)");
  db.transaction(() => {
    for (let i = 1; i <= clients; i++) {
      const stamp = at(i);
      const hex = i.toString(16).padStart(12, "0");
      const userId = Number(user.run(`9a0b1c2d-0000-4e00-8e00-${hex}`, `Cliente Volume ${i}`, `volume${i}@clientes.vorn.test`, `+5521${String(900000000 + i)}`, stamp, stamp, stamp, stamp).lastInsertRowid);
      const companyId = Number(company.run(`9b0c1d2e-0000-4e00-8e00-${hex}`, `Empresa Volume ${i}`, userId, stamp, stamp).lastInsertRowid);
      member.run(companyId, userId, stamp);
    }
    for (let i = 1; i <= releases; i++) {
      const stamp = at(i);
      const id = Number(release.run(`2.${Math.floor(i / 100)}.${i % 100}`, stamp).lastInsertRowid);
      asset.run(id, `https://downloads.vorn.test/releases/${i}/Vorn-setup.exe`, stamp);
    }
  })();
}
