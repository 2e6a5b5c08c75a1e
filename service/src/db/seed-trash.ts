import { formatDate } from "../dates.js";
import type { Db } from "./database.js";

type People = { owner: number; manager: number; member: number };
type Boards = { product: { uuid: string }; marketing: { uuid: string }; finance: { uuid: string } };

/** Stable uuids of the trashed demo rows, so links into them survive a reset. */
const uuid = (n: number) => `6f7a8b9c-${String(n).padStart(4, "0")}-4e00-8e00-${String(n).padStart(12, "0")}`;

/**
 * What the demo company's trash holds: cards of two boards (the finance
 * one only its owner may bring back), a product column, an environment
 * deleted with its board, and a note of the owner and of the manager. Written after everything else, so the ids before stay the same;
 * the trashed cards sit after the live ones of their columns.
 */
export function writeTrashSeed(db: Db, now: Date, people: People, enterpriseId: number, boards: Boards): void {
  const at = (hoursAgo: number) => formatDate(new Date(now.getTime() - hoursAgo * 3_600_000));
  const envId = (envUuid: string) => db.prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(envUuid) as number;
  const columnOf = (env: number, name: string) => db.prepare("SELECT id FROM pipelines WHERE environment_id = ? AND name = ?").pluck().get(env, name) as number;
  let n = 0;
  const insertCard = db.prepare(
    `INSERT INTO cards (uuid, enterprise_id, user_id, title, description, status_changed_at, created_at, updated_at, deleted_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  );
  const insertPivot = db.prepare(
    `INSERT INTO card_pivots (card_id, pipeline_id, environment_id, sort_card, default_environment)
     VALUES (?, ?, ?, (SELECT COALESCE(MAX(sort_card) + 1, 0) FROM card_pivots WHERE pipeline_id = ?), 1)`,
  );
  const card = (env: number, column: number, author: number, title: string, deletedAt: string | null, createdHoursAgo: number) => {
    n += 1;
    const created = at(createdHoursAgo);
    const id = Number(insertCard.run(uuid(n), enterpriseId, author, title, `${title}: detalhes.`, created, created, created, deletedAt).lastInsertRowid);
    insertPivot.run(id, column, env, column);
    return id;
  };

  const product = envId(boards.product.uuid);
  const marketing = envId(boards.marketing.uuid);
  const finance = envId(boards.finance.uuid);
  card(marketing, columnOf(marketing, "Publicado"), people.member, "Anúncio em revista impressa", at(110), 500);
  card(marketing, columnOf(marketing, "Produção"), people.manager, "Rascunho do plano de férias", at(30), 400);
  card(finance, columnOf(finance, "A pagar"), people.owner, "Assinatura de jornal antiga", at(20), 600);

  // A column deleted on its own, emptied before.
  db.prepare("INSERT INTO pipelines (uuid, environment_id, name, color, photo, hide, sort, created_at, updated_at, deleted_at) VALUES (?, ?, ?, ?, NULL, 0, ?, ?, ?, ?)").run(
    uuid(100),
    product,
    "Sprint Q1",
    "#64748b",
    4,
    at(900),
    at(70),
    at(70),
  );

  // An environment deleted with its board: its cards went to the trash with it.
  const deleted = at(90);
  const env = Number(
    db
      .prepare(
        `INSERT INTO environments (uuid, enterprise_id, name, photo, color, permission, user_id, sort, created_at, updated_at, deleted_at)
         VALUES (?, ?, 'Eventos 2025', '🎪', '#ea580c', 'public', ?, 3, ?, ?, ?)`,
      )
      .run(uuid(200), enterpriseId, people.manager, at(2000), deleted, deleted).lastInsertRowid,
  );
  const addMember = db.prepare("INSERT INTO environment_members (environment_id, user_id, role_environment) VALUES (?, ?, ?)");
  addMember.run(env, people.manager, "owner");
  addMember.run(env, people.owner, "owner");
  const insertColumn = db.prepare("INSERT INTO pipelines (uuid, environment_id, name, color, photo, hide, sort, created_at, updated_at) VALUES (?, ?, ?, ?, NULL, 0, ?, ?, ?)");
  const planned = Number(insertColumn.run(uuid(201), env, "Planejado", "#2563eb", 0, at(2000), at(2000)).lastInsertRowid);
  const done = Number(insertColumn.run(uuid(202), env, "Realizado", "#16a34a", 1, at(2000), at(2000)).lastInsertRowid);
  card(env, planned, people.manager, "Stand na feira de varejo", deleted, 1900);
  card(env, done, people.owner, "Encontro de clientes em São Paulo", deleted, 1800);

  // The owner's note on a product task (notes of tasks stay off the notes page) and one of the manager's own.
  const task = db
    .prepare("SELECT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? AND c.title = 'Login com Google'")
    .pluck()
    .get(product) as number;
  const insertNote = db.prepare(
    `INSERT INTO notes (uuid, enterprise_id, user_id, card_id, title, description, status, position, updated_by, created_at, updated_at)
     VALUES (?, ?, ?, ?, ?, ?, 'Excluida', 10, ?, ?, ?)`,
  );
  const body = (id: string, text: string) => JSON.stringify([{ type: "p", id, children: [{ text }] }]);
  insertNote.run(uuid(300), enterpriseId, people.owner, task, "Rascunho da apresentação", body("trs0000001", "Slides da reunião de março."), people.owner, at(300), at(50));
  insertNote.run(uuid(301), enterpriseId, people.manager, null, "Lista de compras do escritório", body("trs0000002", "Café, papel e canetas."), people.manager, at(200), at(10));
}
