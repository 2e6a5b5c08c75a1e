import type { FastifyPluginAsync } from "fastify";
import type { Db } from "../db/database.js";
import { authOf, membershipOfRequest, requireAuth, requireMember } from "../auth/guards.js";
import { changesSince, currentSeq, seqFloor } from "../db/changes.js";
import { badRequest } from "../errors.js";
import { environmentById, toWirePipeline, type PipelineRow } from "../models/boards.js";
import { asObject, optInt, optText } from "../wire.js";
import { canSeeEnvironment, cardById, pivotById, toWireCard, toWirePivot, type CardPivotRow } from "./cards.js";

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
    return env !== undefined && canSeeEnvironment(db, env, userId);
  };
  if (entity === "pipelines") {
    const row = db.prepare("SELECT * FROM pipelines WHERE id = ?").get(id) as PipelineRow | undefined;
    if (!row || row.deleted_at) return "gone";
    return visible(row.environment_id) ? toWirePipeline(row) : "hidden";
  }
  if (entity === "card_pivots") {
    const row = pivotById(db, id);
    if (!row) return "gone";
    return visible(row.environment_id) ? toWirePivot(row) : "hidden";
  }
  const card = cardById(db, id);
  if (!card || card.deleted_at) return "gone";
  const pivots = db.prepare("SELECT * FROM card_pivots WHERE card_id = ?").all(id) as CardPivotRow[];
  return pivots.length === 0 || pivots.some((p) => visible(p.environment_id)) ? toWireCard(card) : "hidden";
}

export const syncRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  // Everything of the caller's company changed after the page's cursor, as current objects and deleted ids.
  app.get("/sync", { preHandler: [requireAuth, requireMember()] }, async (request) => {
    const after = optInt(asObject(request.query), "seq") ?? 0;
    if (after < 0) throw badRequest("seq inválido.");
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

interface Receipt {
  key: string;
  n: unknown;
  action_id: string | null;
  replayed: boolean;
}

/**
 * Test mode only: an object store that the end-to-end tests' outbox resource
 * writes to. It logs every request, applies each idempotency key once, can
 * hold requests (a reload in the middle of a send) and refuse an object.
 */
export const outboxTestRoutes: FastifyPluginAsync = async (app) => {
  let receipts: Receipt[] = [];
  let applied = new Map<string, { key: string; n: unknown }>();
  let refused = new Set<string>();
  let held: (() => void)[] = [];
  let holding = false;

  app.put<{ Params: { key: string } }>("/objects/:key", async (request, reply) => {
    const body = asObject(request.body);
    const header = request.headers["idempotency-key"];
    const actionId = typeof header === "string" && header !== "" ? header : null;
    const key = request.params.key;
    const receipt: Receipt = { key, n: body.n ?? null, action_id: actionId, replayed: false };
    receipts.push(receipt);
    if (holding) await new Promise<void>((release) => held.push(release));
    const known = actionId ? applied.get(actionId) : undefined;
    receipt.replayed = known !== undefined;
    if (known) return { object: known };
    if (refused.has(key)) return reply.code(422).send({ message: "Objeto recusado pelo teste.", errors: { n: ["Valor recusado."] } });
    const object = { key, n: body.n ?? null };
    if (actionId) applied.set(actionId, object);
    return { object };
  });

  app.get("/log", async () => ({ receipts, applied: [...applied.entries()].map(([id, o]) => ({ action_id: id, ...o })) }));

  app.post("/hold", async (request) => {
    holding = asObject(request.body).on === true;
    if (!holding) {
      for (const release of held) release();
      held = [];
    }
    return { holding, waiting: held.length };
  });

  app.post("/refuse", async (request) => {
    const key = optText(asObject(request.body), "key");
    if (!key) throw badRequest("key é obrigatório.");
    refused.add(key);
    return { refused: [...refused] };
  });

  app.delete("/", async () => {
    for (const release of held) release();
    receipts = [];
    applied = new Map();
    refused = new Set();
    held = [];
    holding = false;
    return { message: "Registro do outbox limpo." };
  });
};
