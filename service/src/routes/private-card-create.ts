import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest } from "../auth/access.js";
import { badRequest, notFound } from "../errors.js";
import { addResponsible, isCompanyMember, RESPONSIBLE_ROLES } from "../models/card-people.js";
import { cardAnswer } from "../models/card-answers.js";
import { insertCard, markPrivate } from "../models/card-writes.js";
import { wire } from "../wire.js";
import { logCard, nowStamp } from "./card-support.js";
import { recordHistory } from "./history.js";

const DATE = /^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2})?$/;

const PrivateCardBody = z.object({
  title: wire.text(255).min(1, "Digite um nome."),
  description: wire.raw(20_000).nullish(),
  sort: wire.int().default(0),
  priority: wire.text(20).nullish(),
  // a day, or a day and a time of day
  date: z.string().regex(DATE, "Data inválida: use aaaa-MM-dd ou aaaa-MM-dd HH:mm:ss.").nullish(),
  enterprise_id: wire.id(),
  user_id: wire.id().optional(),
  role: z.enum(RESPONSIBLE_ROLES, "Papel inválido.").optional(),
});
type PrivateCardBody = z.infer<typeof PrivateCardBody>;

/**
 * A private task (on no board) of the caller, in the caller's company: the
 * person given (a member of that company) is its responsible, with the role
 * given; without one, the caller.
 */
export const privateCardCreateRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;
  app.post<{ Body: PrivateCardBody }>(
    "/card/create-private-card",
    { config: { access: { company: "member" }, body: PrivateCardBody } },
    async (request, reply) => {
      const { user } = authOf(request);
      const { enterprise } = membershipOfRequest(request);
      const body = request.body;
      if (body.enterprise_id !== enterprise.id) throw badRequest("A tarefa deve ser da empresa atual.");
      const responsible = body.user_id ?? user.id;
      if (!isCompanyMember(db, enterprise.id, responsible)) throw notFound("Usuário não encontrado.");
      const stamp = nowStamp(app);
      const { cardId, seq } = db.transaction(() => {
        const cardId = insertCard(db, {
          uuid: crypto.randomUUID(),
          enterpriseId: enterprise.id,
          userId: user.id,
          title: body.title,
          description: body.description ?? "",
          annotation: null,
          priority: body.priority || null,
          dueDate: body.date && body.date.length > 10 ? body.date : null,
          date: body.date?.slice(0, 10) ?? null,
          parentCardId: null,
          checklist: 0,
          sort: body.sort,
          stamp,
        });
        markPrivate(db, cardId);
        addResponsible(db, cardId, responsible, body.role ?? null);
        return { cardId, seq: logCard(app, { id: cardId, enterprise_id: enterprise.id }, "create", user.id) };
      })();
      const card = cardAnswer(db, cardId)!;
      recordHistory(app, request, { id: cardId, uuid: card.uuid, enterprise_id: enterprise.id }, [{ type: "created", field: "title", new_value: body.title }]);
      return reply.code(201).send({ card: { ...card, id: cardId, uuid: card.uuid }, seq });
    },
  );
};
