import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, cardOfRequest, membershipOfRequest, pathId, pathText, type CardLocator } from "../auth/access.js";
import { fieldErrors, isUuid, wire } from "../wire.js";
import { forbidden, notFound } from "../errors.js";
import { leadCountOf, transferLeads } from "../models/company-members.js";
import {
  addResponsible,
  cardsOfResponsible,
  handOverResponsibilities,
  isCompanyMember,
  isResponsible,
  type HandOver as CardHandOver,
  RESPONSIBLE_ROLES,
  setResponsibleRole,
} from "../models/card-people.js";
import { cardAnswer } from "../models/card-answers.js";
import { cardByUuid, removeResponsables } from "../models/card-writes.js";
import { cardById, type CardRow } from "../models/cards.js";
import { announceCard, logCard } from "./card-support.js";
import { mayBeGivenCard, mayHandOverCard } from "./card-rights.js";
import { recordHistory } from "./history.js";
import { mailAssignment } from "./assignment-mail.js";
import { userById } from "../models/users.js";
import { membershipOf, ROLE_RANK } from "../models/enterprises.js";

/** A card by service id, or by uuid for changes that waited in an outbox for the card's creation. */
const CardRef = z.union([wire.id(), wire.uuid()]);
const Role = z.enum(RESPONSIBLE_ROLES, "Cargo inválido: use edit_content, comment ou view.");
const AddResponsible = z.object({ card_id: CardRef, user_id: wire.id(), enterprise_id: z.unknown().optional(), role: Role.optional() });
const RoleChange = z.object({ role: Role });
const HandOver = z.object({ to_users: z.array(wire.id()).min(1, "Escolha ao menos uma pessoa.").max(100) });

/** A live card by service id or uuid. */
const liveCardOf = (request: FastifyRequest, ref: number | string): CardRow => {
  const { db } = request.server.services;
  const card = typeof ref === "number" ? cardById(db, ref) : isUuid(ref) ? cardByUuid(db, ref) : undefined;
  if (!card || card.deleted_at) throw notFound("Card não encontrado.");
  return card;
};
const bodyCard: CardLocator = (request) => liveCardOf(request, (request.body as z.infer<typeof AddResponsible>).card_id);
const pathCard: CardLocator = (request) => {
  const text = pathText(request, "cardId");
  return liveCardOf(request, isUuid(text) ? text : pathId(request, "cardId"));
};

/** Responsible people of cards and their roles on private tasks; every write needs the right to edit the card. */
export const cardPeopleRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;
  const editor = (from: CardLocator) => ({ card: "edit" as const, from });
  /** The person must belong to the company. */
  const checkPerson = (enterpriseId: number, userId: number) => {
    if (!isCompanyMember(db, enterpriseId, userId)) throw fieldErrors({ user_id: "Pessoa fora da empresa." });
  };
  /** The person must be able to see the card: in one of its environments, or in the company for a private task. */
  const checkReach = (card: CardRow, userId: number) => {
    checkPerson(card.enterprise_id, userId);
    if (!mayBeGivenCard(db, card, userId)) throw fieldErrors({ user_id: "A pessoa não tem acesso a esta tarefa." });
  };
  const changed = (request: FastifyRequest, card: { id: number; enterprise_id: number }) => {
    const seq = logCard(app, card, "update", authOf(request).user.id, ["responsable"]);
    return seq;
  };

  app.post<{ Body: z.infer<typeof AddResponsible> }>("/responsablecard", { config: { access: editor(bodyCard), body: AddResponsible } }, async (request) => {
    // a company named along with the card must be the one of the request
    const named = request.body.enterprise_id;
    if (named !== undefined && named !== null && named !== "" && Number(named) !== membershipOfRequest(request).enterprise.id) throw notFound("Card não encontrado.");
    const { card } = cardOfRequest(request);
    checkReach(card, request.body.user_id);
    const already = isResponsible(db, card.id, request.body.user_id);
    const seq = db.transaction(() => {
      addResponsible(db, card.id, request.body.user_id, request.body.role ?? null);
      return changed(request, card);
    })();
    announceCard(app, request, "card.updated", card.enterprise_id, card.id);
    if (!already) mailAssignment(app, card, request.body.user_id, authOf(request).user.id);
    recordHistory(app, request, card, [{ type: "add", field: "responsible", new_value: userById(db, request.body.user_id)?.name ?? null }]);
    return { card: cardAnswer(db, card.id), seq };
  });

  app.patch<{ Params: { cardId: string; userId: string }; Body: z.infer<typeof RoleChange> }>(
    "/responsablecard/:cardId/user/:userId",
    { config: { access: editor(pathCard), body: RoleChange } },
    async (request) => {
      const { card } = cardOfRequest(request);
      const seq = db.transaction(() => {
        if (!setResponsibleRole(db, card.id, pathId(request, "userId"), request.body.role)) throw notFound("Responsável não encontrado na tarefa.");
        return changed(request, card);
      })();
      announceCard(app, request, "card.updated", card.enterprise_id, card.id);
      return { card: cardAnswer(db, card.id), seq };
    },
  );

  app.delete<{ Params: { cardId: string; userId: string } }>(
    "/responsablecard/:cardId/user/:userId",
    { config: { access: editor(pathCard) } },
    async (request) => {
      const { card } = cardOfRequest(request);
      const seq = db.transaction(() => {
        removeResponsables(db, card.id, [pathId(request, "userId")]);
        return changed(request, card);
      })();
      announceCard(app, request, "card.updated", card.enterprise_id, card.id);
      // a lead's conversation is read by its card's people: the one taken off may lose it
      app.services.accessChanged([pathId(request, "userId")]);
      recordHistory(app, request, card, [{ type: "remove", field: "responsible", new_value: userById(db, pathId(request, "userId"))?.name ?? null }]);
      return { card: cardAnswer(db, card.id), seq };
    },
  );

  // A person leaving hands their cards and leads to others: owners and managers for anyone not ranked above them, a member for
  // themselves on the way out. Only cards whose people the caller may change move, each to those of the people who may see it.
  app.post<{ Params: { id: string }; Body: z.infer<typeof HandOver> }>(
    "/responsablecard/moveResponsability/:id",
    { config: { access: { company: "member" }, body: HandOver } },
    async (request) => {
      const { enterprise, role } = membershipOfRequest(request);
      // the person may have left the company already; only this company's cards are handed over
      const from = pathId(request);
      const user = authOf(request).user.id;
      if (from !== user && role === "member") throw forbidden("Você não tem permissão para esta ação.");
      const fromRole = membershipOf(db, enterprise.id, from)?.role;
      if (fromRole && ROLE_RANK[fromRole] > ROLE_RANK[role]) throw forbidden("Você não tem permissão para esta ação.");
      const to = [...new Set(request.body.to_users)].filter((id) => id !== from);
      if (to.length === 0) throw fieldErrors({ to_users: "Escolha outra pessoa." });
      for (const id of to) if (!isCompanyMember(db, enterprise.id, id)) throw fieldErrors({ to_users: "Pessoa fora da empresa." });
      const moves: CardHandOver[] = [];
      for (const cardId of cardsOfResponsible(db, enterprise.id, from)) {
        const card = cardById(db, cardId)!;
        if (!mayHandOverCard(db, card, user)) continue;
        const takers = to.filter((id) => mayBeGivenCard(db, card, id));
        if (takers.length > 0) moves.push({ cardId, to: takers });
      }
      const leads = leadCountOf(db, enterprise.id, from);
      if (moves.length === 0 && leads === 0) return { success: false, moved: 0 };
      const seq = db.transaction(() => {
        handOverResponsibilities(db, moves, from);
        let seq = 0;
        for (const { cardId } of moves) seq = logCard(app, { id: cardId, enterprise_id: enterprise.id }, "update", user, ["responsable"]);
        if (leads > 0) {
          // Leads have one responsible person: the first one named.
          transferLeads(db, enterprise.id, from, to[0] as number);
          seq = app.services.recordChange("leads", from, "update", { from_user_id: from, to_user_id: to[0], leads }, { enterpriseId: enterprise.id });
        }
        return seq;
      })();
      for (const { cardId } of moves) announceCard(app, request, "card.updated", enterprise.id, cardId);
      app.services.accessChanged([from]);
      return { success: true, moved: moves.length, leads, seq };
    },
  );
};
