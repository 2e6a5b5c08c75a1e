import type { FastifyRequest } from "fastify";
import { authOf, membershipOfRequest } from "../auth/access.js";
import type { Db } from "../db/database.js";
import { forbidden, notFound } from "../errors.js";
import { isCompanyMember, responsibleEntry, rootCardId } from "../models/card-people.js";
import { environmentsOfCardTree } from "../models/card-writes.js";
import { cardById, type CardRow } from "../models/cards.js";
import { cardRoleFor, reaches } from "./card-support.js";

/** What a person may do with a card. */
export interface CardRights {
  view: boolean;
  comment: boolean;
  edit: boolean;
}

const VIEW_ONLY: CardRights = { view: true, comment: false, edit: false };
const ALL: CardRights = { view: true, comment: true, edit: true };

/** A responsible's role on a private task; anything but the two known roles grants viewing only. */
export function rightsOfRole(role: unknown): CardRights {
  const word = typeof role === "string" ? role.trim().toLowerCase() : "";
  if (word === "edit_content") return ALL;
  if (word === "comment") return { view: true, comment: true, edit: false };
  return VIEW_ONLY;
}

/**
 * The caller's rights on a card, or null when the card is out of reach. A card
 * on boards takes them from the best environment role; a private task (and
 * everything under it) from its creator, else the person's role on it as a
 * responsible. Anyone else in the company does not see a private task at all.
 */
export function cardRightsFor(db: Db, card: CardRow, userId: number): CardRights | null {
  if (!isCompanyMember(db, card.enterprise_id, userId)) return null;
  if (environmentsOfCardTree(db, card.id).length > 0) {
    const role = cardRoleFor(db, card, userId);
    if (role === null) return null;
    return { view: true, comment: reaches(role, "comment"), edit: reaches(role, "edit") };
  }
  const root = cardById(db, rootCardId(db, card.id));
  if (!root || root.private !== 1) return null;
  if (root.user_id === userId) return ALL;
  const entry = responsibleEntry(db, card.id, userId) ?? responsibleEntry(db, root.id, userId);
  return entry ? rightsOfRole(entry.role) : null;
}

/** Whether a person may be made responsible for a card: any company member for a private task, else someone who sees it. */
export function mayBeGivenCard(db: Db, card: CardRow, userId: number): boolean {
  if (!isCompanyMember(db, card.enterprise_id, userId)) return false;
  return environmentsOfCardTree(db, card.id).length === 0 || cardRightsFor(db, card, userId) !== null;
}

/** A live card of the caller's company on which the caller holds `right` (404 out of reach, 403 short of the right). */
export function cardWithRight(request: FastifyRequest, id: number, right: keyof CardRights): CardRow {
  const { db } = request.server.services;
  const card = cardById(db, id);
  if (!card || card.deleted_at || card.enterprise_id !== membershipOfRequest(request).enterprise.id) throw notFound("Card não encontrado.");
  const rights = cardRightsFor(db, card, authOf(request).user.id);
  if (!rights) throw notFound("Card não encontrado.");
  if (!rights[right]) throw forbidden("Você não tem permissão para esta ação nesta tarefa.");
  return card;
}
