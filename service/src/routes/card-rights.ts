import type { FastifyRequest } from "fastify";
import { cardRightsFor, checkCard, type CardRight } from "../auth/access.js";
import type { Db } from "../db/database.js";
import { notFound } from "../errors.js";
import { isCompanyMember, rootCardId } from "../models/card-people.js";
import { environmentsOfCardTree } from "../models/card-writes.js";
import { cardById, type CardRow } from "../models/cards.js";
import { annexByPath } from "../models/annexes.js";
import { cardIdOfCommentFile } from "../models/card-comments.js";
import { userById } from "../models/users.js";
import { inputFileByPath } from "../models/custom-fields.js";

/** Whether a person may be made responsible for a card: any company member for a private task, else someone who sees it. */
export function mayBeGivenCard(db: Db, card: CardRow, userId: number): boolean {
  if (!isCompanyMember(db, card.enterprise_id, userId)) return false;
  return environmentsOfCardTree(db, card.id).length === 0 || cardRightsFor(db, card, userId) !== null;
}

/**
 * Whether a person may hand a card's responsible entries to others: they may
 * change its people (the right to edit it), and on a private task, where an
 * entry is what lets someone see it at all, only its creator gives that.
 */
export function mayHandOverCard(db: Db, card: CardRow, userId: number): boolean {
  if (!cardRightsFor(db, card, userId)?.edit) return false;
  return environmentsOfCardTree(db, card.id).length > 0 || cardById(db, rootCardId(db, card.id))?.user_id === userId;
}

/** Whether a person may still read a stored file of a card (an attachment, a comment's file): they must see the card. */
export function mayReadCardFile(db: Db, path: string, userId: number): boolean {
  const user = userById(db, userId);
  const cardId = annexByPath(db, path)?.card_id ?? inputFileByPath(db, path)?.card_id ?? cardIdOfCommentFile(db, path);
  const card = cardId === undefined ? undefined : cardById(db, cardId);
  return Boolean(user && !user.deleted_at && card && cardRightsFor(db, card, userId));
}

/** A live card of the caller's company on which the caller holds `right` (404 out of reach, 403 short of the right). */
export function cardWithRight(request: FastifyRequest, id: number, right: CardRight): CardRow {
  const card = cardById(request.server.services.db, id);
  if (!card || card.deleted_at) throw notFound("Card não encontrado.");
  return checkCard(request, card, right).card;
}
