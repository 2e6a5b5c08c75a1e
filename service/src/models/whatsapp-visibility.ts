import { environmentRoleFor } from "../auth/access.js";
import type { Db } from "../db/database.js";
import { environmentById } from "./boards.js";
import { membershipOf } from "./enterprises.js";
import { isResponsibleFor } from "./whatsapp.js";

/**
 * Whether a person may read a contact's conversation: they see its environment,
 * and in an environment open to its members only, a company member sees only the
 * leads whose card names them responsible (managers and owners see all).
 */
export function seesWpContact(db: Db, contact: { environment_id: number; enterprise_id: number; card_id: number | null }, userId: number): boolean {
  const env = environmentById(db, contact.environment_id);
  if (!env || env.enterprise_id !== contact.enterprise_id || environmentRoleFor(db, env, userId) === null) return false;
  if (!env.only_member) return true;
  const membership = membershipOf(db, contact.enterprise_id, userId);
  if (!membership) return false;
  return membership.role !== "member" || isResponsibleFor(db, contact.card_id, userId);
}
