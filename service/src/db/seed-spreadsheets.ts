import { formatDate } from "../dates.js";
import type { Db } from "./database.js";

type People = { owner: number; manager: number };

/** Stable uuids of the demo jobs. */
const uuid = (n: number) => `7a8b9c0d-${String(n).padStart(4, "0")}-4f00-8f00-${String(n).padStart(12, "0")}`;

/**
 * The demo company's spreadsheet history: a finished and a failed import
 * and a failed export (a finished export needs the file only a run writes).
 */
export function writeSpreadsheetSeed(db: Db, now: Date, people: People, enterpriseId: number, productUuid: string): void {
  const at = (hoursAgo: number) => formatDate(new Date(now.getTime() - hoursAgo * 3_600_000));
  const product = db.prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(productUuid) as number;
  const insert = db.prepare(
    `INSERT INTO spreadsheet_jobs (uuid, enterprise_id, user_id, type, status, filename, environment_id, processed_rows, total_rows, error_message, finished_at, created_at, updated_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  );
  insert.run(uuid(1), enterpriseId, people.owner, "import", "done", "backlog-trello.csv", product, 42, 42, null, at(71.9), at(72), at(71.9));
  insert.run(uuid(2), enterpriseId, people.manager, "import", "failed", "clientes-antigos.csv", null, 0, 0, "Não foi possível importar a planilha.", at(26), at(26), at(26));
  insert.run(uuid(3), enterpriseId, people.owner, "export", "failed", "Produto 2026-01-05.xlsx", product, 0, null, "Não foi possível exportar o ambiente.", at(5), at(5), at(5));
}
