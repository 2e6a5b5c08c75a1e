import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentOfRequest, inputReaderOf, membershipOfRequest, pathId, type EnvironmentLocator } from "../auth/access.js";
import { badRequest, forbidden, notFound } from "../errors.js";
import { pipelineById } from "../models/boards.js";
import {
  cardModelById,
  cardModelsOf,
  clearDefaultCardModel,
  insertCardModel,
  setDefaultCardModel,
  type CardModelRow,
} from "../models/card-models.js";
import { cardAnswer } from "../models/card-answers.js";
import { pivotEntry, pivotOfCardInEnvironment } from "../models/card-writes.js";
import { cardById } from "../models/cards.js";
import { ROLE_RANK, type EnterpriseRole } from "../models/enterprises.js";
import { wire } from "../wire.js";
import { cardWithRight } from "./card-rights.js";
import { announceCreated, columnFor, createFromPattern } from "./card-copies.js";
import { nowStamp, removeCard } from "./card-support.js";
import { copyCardTree } from "../models/card-copies.js";
import { announceCardModel, listedCardModel, wireCardModel } from "./card-model-events.js";

const ListQuery = z.object({ environment_id: wire.id() });
const NewModel = z.object({
  card_id: wire.id(),
  environment_id: wire.id(),
  name: wire.text(255).min(1, "Dê um nome ao modelo."),
});
const Apply = z.object({ environment_id: wire.id(), pipeline_id: wire.id().nullish() });
const ClearDefault = z.object({ environment_id: wire.id() });

/** Owners and managers manage every template; a member only those they made. */
export function canManageModel(role: EnterpriseRole, model: CardModelRow, userId: number): boolean {
  return ROLE_RANK[role] >= ROLE_RANK.manager || model.created_by === userId;
}

/** The environment of the template in the path (404 for an unknown one). */
const modelEnvironment: EnvironmentLocator = (request) => {
  const model = cardModelById(request.server.services.db, pathId(request));
  if (!model) throw notFound("Modelo não encontrado.");
  return [model.environment_id];
};
const queryEnvironment: EnvironmentLocator = (request) => [(request.query as z.infer<typeof ListQuery>).environment_id];
const bodyEnvironment: EnvironmentLocator = (request) => [(request.body as { environment_id: number }).environment_id];

export const cardModelRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  /** The template of the path, for a caller who may manage it. */
  const managed = (request: FastifyRequest) => {
    const model = cardModelById(db, pathId(request))!;
    if (!canManageModel(membershipOfRequest(request).role, model, authOf(request).user.id)) throw forbidden("Você não pode alterar este modelo.");
    return model;
  };
  /** Only owners and managers choose an environment's default template. */
  const staffOnly = (request: FastifyRequest) => {
    if (ROLE_RANK[membershipOfRequest(request).role] < ROLE_RANK.manager) throw forbidden("Apenas donos e gestores definem o modelo padrão.");
  };

  app.get<{ Querystring: z.infer<typeof ListQuery> }>(
    "/card-models",
    { config: { access: { environment: "view", from: queryEnvironment }, query: ListQuery } },
    async (request) => ({ data: cardModelsOf(db, environmentOfRequest(request).environment.id).map((m) => wireCardModel(db, m)) }),
  );

  // A template from a card: a copy of it kept aside, so later changes to the card leave the template as saved.
  app.post<{ Body: z.infer<typeof NewModel> }>(
    "/card-models",
    { config: { access: { environment: "edit", from: bodyEnvironment }, body: NewModel } },
    async (request, reply) => {
      const source = cardWithRight(request, request.body.card_id, "view");
      const { user } = authOf(request);
      const { environment } = environmentOfRequest(request);
      const stamp = nowStamp(app);
      const id = db.transaction(() => {
        const cardId = copyCardTree(db, source.id, {
          enterpriseId: environment.enterprise_id,
          userId: user.id,
          stamp,
          environmentId: environment.id,
          recurrentParentId: null,
          private: false,
        });
        return insertCardModel(db, { enterpriseId: environment.enterprise_id, environmentId: environment.id, cardId, name: request.body.name, createdBy: user.id, stamp });
      })();
      const model = listedCardModel(db, { id, environment_id: environment.id })!;
      announceCardModel(app, request, { enterprise_id: environment.enterprise_id, environment_id: environment.id }, "card-model.created", { model });
      return reply.code(201).send({ data: model });
    },
  );

  app.post<{ Params: { id: string }; Body: z.infer<typeof Apply> }>(
    "/card-models/:id/apply",
    { config: { access: { environment: "edit", from: modelEnvironment }, body: Apply } },
    async (request, reply) => {
      const model = cardModelById(db, pathId(request))!;
      // the new card goes to the template's environment, where the caller may write (the access above)
      const target = cardWithRight(request, model.card_id, "view");
      const { environment_id: environmentId, pipeline_id: pipelineId } = request.body;
      if (pipelineId && pipelineById(db, pipelineId)?.environment_id !== environmentId) throw badRequest("A coluna não pertence ao ambiente.");
      if (environmentId !== model.environment_id) throw badRequest("O modelo é de outro ambiente.");
      const column = columnFor(app, environmentId, pipelineId ?? null);
      if (column === null) throw notFound("Coluna não encontrada.");
      const { user } = authOf(request);
      const { cardId, seq } = db.transaction(() =>
        createFromPattern(
          app,
          target.id,
          { enterpriseId: model.enterprise_id, userId: user.id, stamp: nowStamp(app), environmentId, recurrentParentId: null, private: false },
          { environmentId, pipelineId: column },
        ),
      )();
      announceCreated(app, model.enterprise_id, [cardId]);
      const card = cardAnswer(db, cardId)!;
      const pivot = pivotOfCardInEnvironment(db, cardId, environmentId)!;
      return reply.code(201).send({ data: { cards: [pivotEntry(pivot, card).card] }, seq });
    },
  );

  // Sets the template as the default, or takes the mark off when it has it.
  app.put<{ Params: { id: string } }>(
    "/card-models/:id/default",
    { config: { access: { environment: "edit", from: modelEnvironment } } },
    async (request) => {
      staffOnly(request);
      const model = cardModelById(db, pathId(request))!;
      const stamp = nowStamp(app);
      const makeDefault = model.is_default !== 1;
      db.transaction(() => (makeDefault ? setDefaultCardModel(db, model, stamp) : clearDefaultCardModel(db, model.environment_id, stamp)))();
      announceCardModel(app, request, model, "card-model.default_changed", { default_model_id: makeDefault ? model.id : null });
      return { data: listedCardModel(db, model)! };
    },
  );

  app.post<{ Body: z.infer<typeof ClearDefault> }>(
    "/card-models/clear-default",
    { config: { access: { environment: "edit", from: bodyEnvironment }, body: ClearDefault } },
    async (request) => {
      staffOnly(request);
      const { environment } = environmentOfRequest(request);
      clearDefaultCardModel(db, environment.id, nowStamp(app));
      announceCardModel(app, request, { enterprise_id: environment.enterprise_id, environment_id: environment.id }, "card-model.default_changed", { default_model_id: null });
      return { message: "Modelo padrão removido." };
    },
  );

  // The template's own card, which task details opens to edit the template.
  app.get<{ Params: { id: string } }>(
    "/card-models/:id/edit-card",
    { config: { access: { environment: "view", from: modelEnvironment } } },
    async (request) => {
      const model = managed(request);
      return { data: cardAnswer(db, model.card_id, inputReaderOf(request)) };
    },
  );

  app.delete<{ Params: { id: string } }>(
    "/card-models/:id",
    { config: { access: { environment: "edit", from: modelEnvironment } } },
    async (request) => {
      const model = managed(request);
      const card = cardById(db, model.card_id)!;
      // its card, rule and the template itself go together
      const seq = db.transaction(() => removeCard(app, card, true, authOf(request).user.id, nowStamp(app)))();
      announceCardModel(app, request, model, "card-model.deleted", { model_id: model.id });
      return { message: "Modelo excluído.", seq };
    },
  );
};
