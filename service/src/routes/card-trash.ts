import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest } from "../auth/access.js";
import { destroyCard, restoreCards, subtreeIds, trashedWith } from "../models/card-writes.js";
import { cardById, pivotsOfCard, type CardRow } from "../models/cards.js";
import { wire } from "../wire.js";
import { announceCard, logCard, logPivot, nowStamp } from "./card-support.js";
import { recordChildHistory, recordHistory } from "./history.js";
import { announceCardDestroyed, announceCardRestored } from "./trash-events.js";
import { TRASH_KINDS, trashEntries } from "./trash-rights.js";

const Items = z.object({ itens: z.array(wire.id()).min(1).max(100) });

/**
 * The trash of cards: bringing a deleted card back with what went with it,
 * or deleting it for good (who may: `cardReach`). Boards hear of it on
 * their channels, open trash lists on the company's.
 */
export const cardTrashRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  const trashedCards = (request: Parameters<typeof membershipOfRequest>[0], ids: number[]): CardRow[] =>
    trashEntries(db, TRASH_KINDS.card, ids, membershipOfRequest(request).enterprise.id, authOf(request).user.id);

  app.post<{ Body: z.infer<typeof Items> }>("/trash/restore/card", { config: { access: { company: "member" }, body: Items } }, async (request) => {
    const cards = trashedCards(request, request.body.itens);
    const { user } = authOf(request);
    const stamp = nowStamp(app);
    let seq = 0;
    const restored = db.transaction(() => {
      const ids: number[] = [];
      for (const card of cards) {
        // what was trashed together with the card comes back with it; what was deleted before stays
        const together = trashedWith(db, card.id, card.deleted_at!);
        restoreCards(db, together, stamp);
        for (const id of together) seq = logCard(app, { id, enterprise_id: card.enterprise_id }, "create", user.id);
        ids.push(...together);
      }
      return ids;
    })();
    for (const card of cards) {
      announceCard(app, request, "card.created", card.enterprise_id, card.id);
      recordHistory(app, request, card, [{ type: "add", field: "card" }]);
      recordChildHistory(app, request, card, { kind: "add" });
      announceCardRestored(app, request, card);
    }
    return { message: restored.length === 1 ? "Tarefa restaurada." : `${restored.length} tarefas restauradas.`, seq };
  });

  app.delete<{ Body: z.infer<typeof Items> }>("/trash/card", { config: { access: { company: "member" }, body: Items } }, async (request) => {
    const cards = trashedCards(request, request.body.itens);
    const { user } = authOf(request);
    let seq = 0;
    db.transaction(() => {
      for (const card of cards) {
        if (!cardById(db, card.id)) continue;
        const pivots = subtreeIds(db, card.id).flatMap((id) => pivotsOfCard(db, id));
        destroyCard(db, card.id);
        for (const p of pivots) logPivot(app, p, card.enterprise_id, "delete");
        seq = logCard(app, card, "delete", user.id);
      }
    })();
    for (const card of cards) announceCardDestroyed(app, request, card);
    return { seq };
  });
};
