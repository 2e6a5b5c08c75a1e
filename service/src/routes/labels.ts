import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentOfRequest, environmentRoleFor, membershipOfRequest, pathId, type EnvironmentLocator } from "../auth/access.js";
import { environmentById } from "../models/boards.js";
import { fieldErrors, isUuid, wire } from "../wire.js";
import { notFound } from "../errors.js";
import { cardAnswer } from "../models/card-answers.js";
import { cardByUuid, environmentsOfCardTree } from "../models/card-writes.js";
import {
  cardsWithLabel,
  deleteLabel,
  deletePlacement,
  insertLabel,
  labelById,
  labelsOfEnvironment,
  placeLabel,
  placementById,
  toWireLabel,
  updateLabel,
  type LabelRow,
} from "../models/labels.js";
import { socketIdOf } from "../services.js";
import { announceCard, logCard, nowStamp } from "./card-support.js";
import { cardWithRight } from "./card-rights.js";
import { recordHistory } from "./history.js";

const Name = wire.text(255).min(1, "O nome da etiqueta não pode ficar vazio.");
const NewLabel = z.object({ name: Name, color: wire.color(), environment_id: wire.id(), sort: wire.int().min(0).max(1_000_000).optional() });
const LabelChange = z.object({ name: Name, color: wire.color(), environment_id: wire.id().optional() });
const Placement = z.object({ label_card_id: wire.id(), card_id: z.union([wire.id(), wire.uuid()]), active: z.union([z.literal(1), z.literal(true)]).optional() });

/** The environment of the path (`:id`). */
const pathEnvironment: EnvironmentLocator = (request) => [pathId(request)];
/** The environment named in the body. */
const bodyEnvironment: EnvironmentLocator = (request) => [(request.body as { environment_id: number }).environment_id];
/** The environment owning the label of the path. */
const labelEnvironment: EnvironmentLocator = (request) => {
  const label = labelById(request.server.services.db, pathId(request));
  if (!label) throw notFound("Etiqueta não encontrada.");
  return [label.environment_id];
};

/** Whether the caller may open the environment (of the caller's company). */
export function seesEnvironment(request: FastifyRequest, environmentId: number): boolean {
  const env = environmentById(request.server.services.db, environmentId);
  return env !== undefined && env.enterprise_id === membershipOfRequest(request).enterprise.id && environmentRoleFor(request.server.services.db, env, authOf(request).user.id) !== null;
}

export type LabelEvent = "label-card.created" | "label-card.updated" | "label-card.deleted";

/** Each environment's labels and their placements on cards. */
export const labelRoutes: FastifyPluginAsync = async (app) => {
  const { db, channels } = app.services;

  /** Logs a label change and tells the environment's boards, skipping the socket that made it. */
  const announceLabel = (request: FastifyRequest, event: LabelEvent, label: LabelRow, op: "create" | "update" | "delete") => {
    const { enterprise } = membershipOfRequest(request);
    const tag = toWireLabel(label);
    const seq = app.services.recordChange("label_cards", label.id, op, tag, { enterpriseId: enterprise.id, environmentId: label.environment_id });
    app.services.trigger(channels.environment(enterprise.id, label.environment_id), event, { tag, environment_id: label.environment_id }, socketIdOf(request));
    return seq;
  };

  /** Logs the change of the cards a label is on; answers the last `seq`, undefined for none. */
  const logLabelledCards = (request: FastifyRequest, cards: number[]) => {
    const enterpriseId = membershipOfRequest(request).enterprise.id;
    let seq: number | undefined;
    for (const id of cards) seq = logCard(app, { id, enterprise_id: enterpriseId }, "update", authOf(request).user.id, ["label_cards_active"]);
    return seq;
  };

  app.get<{ Params: { id: string } }>("/labels-card/:id", { config: { access: { environment: "view", from: pathEnvironment } } }, async (request) => {
    return { tags: labelsOfEnvironment(db, environmentOfRequest(request).environment.id).map(toWireLabel) };
  });

  // Pickers create labels from typed text, so anyone who edits cards may.
  app.post<{ Body: z.infer<typeof NewLabel> }>(
    "/label-card",
    { config: { access: { environment: "edit", from: bodyEnvironment }, body: NewLabel } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      const stamp = nowStamp(app);
      const { label, seq } = db.transaction(() => {
        const id = insertLabel(db, { environment_id: environment.id, name: request.body.name, color: request.body.color, sort: request.body.sort ?? 0, created_at: stamp });
        const label = labelById(db, id)!;
        return { label, seq: announceLabel(request, "label-card.created", label, "create") };
      })();
      return { tag: toWireLabel(label), seq };
    },
  );

  // Renaming and removing labels is environment management (the settings dialog).
  app.put<{ Params: { id: string }; Body: z.infer<typeof LabelChange> }>(
    "/label-card/:id",
    { config: { access: { environment: "complete_access", from: labelEnvironment }, body: LabelChange } },
    async (request) => {
      const label = labelById(db, pathId(request))!;
      if (request.body.environment_id !== undefined && request.body.environment_id !== label.environment_id) {
        throw fieldErrors({ environment_id: "A etiqueta pertence a outro ambiente." });
      }
      const next: LabelRow = { ...label, name: request.body.name, color: request.body.color, updated_at: nowStamp(app) };
      const cards = cardsWithLabel(db, label.id);
      const seq = db.transaction(() => {
        updateLabel(db, next);
        const seq = announceLabel(request, "label-card.updated", next, "update");
        return logLabelledCards(request, cards) ?? seq;
      })();
      for (const id of cards) announceCard(app, request, "card.updated", membershipOfRequest(request).enterprise.id, id);
      return { tag: toWireLabel(next), seq };
    },
  );

  app.delete<{ Params: { id: string } }>(
    "/label-card/:id",
    { config: { access: { environment: "complete_access", from: labelEnvironment } } },
    async (request) => {
      const label = labelById(db, pathId(request))!;
      const cards = cardsWithLabel(db, label.id);
      const { enterprise } = membershipOfRequest(request);
      const seq = db.transaction(() => {
        deleteLabel(db, label.id);
        const seq = announceLabel(request, "label-card.deleted", label, "delete");
        return logLabelledCards(request, cards) ?? seq;
      })();
      for (const id of cards) announceCard(app, request, "card.updated", enterprise.id, id);
      return { seq };
    },
  );

  app.post<{ Body: z.infer<typeof Placement> }>(
    "/label-card-active",
    { config: { access: { company: "member" }, body: Placement } },
    async (request) => {
      const ref = request.body.card_id;
      const found = typeof ref === "number" ? ref : isUuid(ref) ? cardByUuid(db, ref)?.id : undefined;
      if (found === undefined) throw notFound("Card não encontrado.");
      const card = cardWithRight(request, found, "edit");
      const label = labelById(db, request.body.label_card_id);
      // a label only goes on cards of the environment that owns it, and only from a caller who sees that environment
      if (!label || !environmentsOfCardTree(db, card.id).includes(label.environment_id) || !seesEnvironment(request, label.environment_id)) {
        throw fieldErrors({ label_card_id: "Etiqueta de outro ambiente." });
      }
      const { id, seq } = db.transaction(() => {
        const id = placeLabel(db, card.id, label.id, nowStamp(app));
        return { id, seq: logCard(app, card, "update", authOf(request).user.id, ["label_cards_active"]) };
      })();
      announceCard(app, request, "card.updated", card.enterprise_id, card.id);
      recordHistory(app, request, card, [{ type: "add", field: "label", new_value: label.name }]);
      const answer = cardAnswer(db, card.id);
      return { data: answer?.label_cards_active.find((p) => p.id === id), card: answer, seq };
    },
  );

  app.delete<{ Params: { id: string } }>("/label-card-active/:id", { config: { access: { company: "member" } } }, async (request) => {
    const placement = placementById(db, pathId(request));
    const label = placement ? labelById(db, placement.label_card_id) : undefined;
    if (!placement || !label || !seesEnvironment(request, label.environment_id)) throw notFound("Etiqueta não encontrada na tarefa.");
    const card = cardWithRight(request, placement.card_id, "edit");
    const seq = db.transaction(() => {
      deletePlacement(db, placement.id);
      return logCard(app, card, "update", authOf(request).user.id, ["label_cards_active"]);
    })();
    announceCard(app, request, "card.updated", card.enterprise_id, card.id);
    recordHistory(app, request, card, [{ type: "remove", field: "label", new_value: label.name }]);
    return { card: cardAnswer(db, card.id), seq };
  });
};
