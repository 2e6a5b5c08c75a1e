import type { Db } from "../db/database.js";

/** The roles a responsible person may hold on a private task. */
export const RESPONSIBLE_ROLES = ["edit_content", "comment", "view"] as const;
export type ResponsibleRole = (typeof RESPONSIBLE_ROLES)[number];

/** Ids of the members of a company. */
export function companyMembers(db: Db, enterpriseId: number): number[] {
  return db.prepare("SELECT user_id FROM enterprise_members WHERE enterprise_id = ?").pluck().all(enterpriseId) as number[];
}

export function isCompanyMember(db: Db, enterpriseId: number, userId: number): boolean {
  return db.prepare("SELECT 1 FROM enterprise_members WHERE enterprise_id = ? AND user_id = ?").get(enterpriseId, userId) !== undefined;
}

/** The person's entry on a card: undefined without one, its role (null when none was given) otherwise. */
export function responsibleEntry(db: Db, cardId: number, userId: number): { role: string | null } | undefined {
  return db.prepare("SELECT role FROM card_responsables WHERE card_id = ? AND user_id = ?").get(cardId, userId) as
    | { role: string | null }
    | undefined;
}

export function isResponsible(db: Db, cardId: number, userId: number): boolean {
  return db.prepare("SELECT 1 FROM card_responsables WHERE card_id = ? AND user_id = ?").get(cardId, userId) !== undefined;
}

/** Adds a person (an existing entry keeps its role unless one is given). */
export function addResponsible(db: Db, cardId: number, userId: number, role: ResponsibleRole | null): void {
  db.prepare(
    `INSERT INTO card_responsables (card_id, user_id, role) VALUES (?, ?, ?)
     ON CONFLICT (card_id, user_id) DO UPDATE SET role = COALESCE(excluded.role, card_responsables.role)`,
  ).run(cardId, userId, role);
}

/** Changes the role of a present person; false when the person is not on the card. */
export function setResponsibleRole(db: Db, cardId: number, userId: number, role: ResponsibleRole): boolean {
  return db.prepare("UPDATE card_responsables SET role = ? WHERE card_id = ? AND user_id = ?").run(role, cardId, userId).changes > 0;
}

/** The live cards of a company a person is responsible for. */
export function cardsOfResponsible(db: Db, enterpriseId: number, userId: number): number[] {
  return db
    .prepare(
      `SELECT c.id FROM card_responsables r JOIN cards c ON c.id = r.card_id
       WHERE r.user_id = ? AND c.enterprise_id = ? AND c.deleted_at IS NULL ORDER BY c.id`,
    )
    .pluck()
    .all(userId, enterpriseId) as number[];
}

/** One card of a hand-over and the people who take the entry on it. */
export interface HandOver {
  cardId: number;
  to: number[];
}

/** Hands a person's entries on cards to others (keeping the roles they held), then drops the person's. */
export function handOverResponsibilities(db: Db, moves: HandOver[], fromUserId: number): void {
  const roleOf = db.prepare("SELECT role FROM card_responsables WHERE card_id = ? AND user_id = ?").pluck();
  const add = db.prepare("INSERT OR IGNORE INTO card_responsables (card_id, user_id, role) VALUES (?, ?, ?)");
  const drop = db.prepare("DELETE FROM card_responsables WHERE card_id = ? AND user_id = ?");
  for (const { cardId, to } of moves) {
    const role = (roleOf.get(cardId, fromUserId) as string | null | undefined) ?? null;
    for (const id of to) add.run(cardId, id, role);
    drop.run(cardId, fromUserId);
  }
}

/** The top card of a card's tree (the card itself when it has no parent). */
export function rootCardId(db: Db, cardId: number): number {
  return db
    .prepare(
      `WITH RECURSIVE up(id, parent, depth) AS (
         SELECT id, parent_card_id, 0 FROM cards WHERE id = ?
         UNION ALL SELECT c.id, c.parent_card_id, up.depth + 1 FROM cards c JOIN up ON c.id = up.parent
         WHERE up.depth < 1000
       )
       SELECT id FROM up WHERE parent IS NULL LIMIT 1`,
    )
    .pluck()
    .get(cardId) as number | undefined ?? cardId;
}

export interface PersonRow {
  id: number;
  name: string;
  email: string;
  color: string | null;
  profile_photo_path: string | null;
}

/** The active people of a company with their company role, by name. */
export function companyPeople(db: Db, enterpriseId: number): (PersonRow & { role: string })[] {
  return db
    .prepare(
      `SELECT u.id, u.name, u.email, u.color, u.profile_photo_path, m.role FROM enterprise_members m JOIN users u ON u.id = m.user_id
       WHERE m.enterprise_id = ? AND u.deleted_at IS NULL ORDER BY u.name, u.id`,
    )
    .all(enterpriseId) as (PersonRow & { role: string })[];
}

/** The people with a row in an environment, with their role there. */
export function environmentPeople(db: Db, environmentId: number): (PersonRow & { role_environment: string })[] {
  return db
    .prepare(
      `SELECT u.id, u.name, u.email, u.color, u.profile_photo_path, e.role_environment FROM environment_members e JOIN users u ON u.id = e.user_id
       WHERE e.environment_id = ? AND u.deleted_at IS NULL ORDER BY u.name, u.id`,
    )
    .all(environmentId) as (PersonRow & { role_environment: string })[];
}
