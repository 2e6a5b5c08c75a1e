import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import type { Db } from "../db/database.js";
import { authOf, environmentRoleFor, membershipOfRequest } from "../auth/access.js";
import { changesSince, currentSeq, seqFloor } from "../models/changes.js";
import { environmentById, pipelineById, toWirePipeline } from "../models/boards.js";
import { environmentsOfCardTree } from "../models/card-writes.js";
import { cardById, pivotById, toWireCard, toWirePivot } from "../models/cards.js";
import { wire } from "../wire.js";

/** Beyond this many changes a client is better served by reloading its boards. */
const MAX_CHANGES = 20_000;

const SYNC_ENTITIES = ["cards", "pipelines", "card_pivots"] as const;
type SyncEntity = (typeof SYNC_ENTITIES)[number];

interface ResourceChanges {
  upserted: unknown[];
  deleted: number[];
}

/** The current state of one changed object as the user may see it: the object, gone, or hidden. */
function currentState(db: Db, entity: SyncEntity, id: number, userId: number): unknown | "gone" | "hidden" {
  const visible = (environmentId: number) => {
    const env = environmentById(db, environmentId);
    return env !== undefined && environmentRoleFor(db, env, userId) !== null;
  };
  if (entity === "pipelines") {
    const row = pipelineById(db, id);
    if (!row) return "gone";
    return visible(row.environment_id) ? toWirePipeline(row) : "hidden";
  }
  if (entity === "card_pivots") {
    const row = pivotById(db, id);
    if (!row) return "gone";
    return visible(row.environment_id) ? toWirePivot(row) : "hidden";
  }
  const card = cardById(db, id);
  if (!card || card.deleted_at) return "gone";
  return environmentsOfCardTree(db, id).some(visible) ? toWireCard(card) : "hidden";
}

const SyncQuery = z.object({ seq: wire.int().min(0).optional() });

export const syncRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  // Everything of the caller's company changed after the page's cursor, as current objects and deleted ids.
  app.get<{ Querystring: z.infer<typeof SyncQuery> }>("/sync", { config: { access: { company: "member" }, query: SyncQuery } }, async (request) => {
    const after = request.query.seq ?? 0;
    const { enterprise } = membershipOfRequest(request);
    const { user } = authOf(request);
    const seq = currentSeq(db);
    // a new device, a cursor from before the last reset, or one this log never handed out
    if (after === 0 || after < seqFloor(db) || after > seq) return { data: { seq, full_refetch_required: true } };
    const changes = changesSince(db, after, { enterpriseId: enterprise.id, entities: [...SYNC_ENTITIES] });
    if (changes.length > MAX_CHANGES) return { data: { seq, full_refetch_required: true } };
    const changed = new Map<SyncEntity, Set<number>>(SYNC_ENTITIES.map((e) => [e, new Set()]));
    for (const change of changes) changed.get(change.entity as SyncEntity)?.add(change.entity_id);
    const resources: Record<string, ResourceChanges> = {};
    for (const [entity, ids] of changed) {
      const out: ResourceChanges = { upserted: [], deleted: [] };
      for (const id of ids) {
        const state = currentState(db, entity, id, user.id);
        if (state === "gone") out.deleted.push(id);
        else if (state !== "hidden") out.upserted.push(state);
      }
      resources[entity] = out;
    }
    return { data: { seq, full_refetch_required: false, resources } };
  });
};

