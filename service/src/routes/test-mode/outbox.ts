import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";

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
const Write = z.object({ n: z.unknown().optional() });
const Hold = z.object({ on: z.boolean().optional() });
const Refuse = z.object({ key: z.string().trim().min(1, "key é obrigatório.").max(200), status: z.number().int().min(400).max(499).default(422) });
const open = { access: "public" } as const;

export const outboxTestRoutes: FastifyPluginAsync = async (app) => {
  let receipts: Receipt[] = [];
  let applied = new Map<string, { key: string; n: unknown }>();
  let refused = new Map<string, number>();
  let held: (() => void)[] = [];
  let holding = false;

  app.put<{ Params: { key: string }; Body: z.infer<typeof Write> }>("/objects/:key", { config: { ...open, body: Write } }, async (request, reply) => {
    const body = request.body;
    const header = request.headers["idempotency-key"];
    const actionId = typeof header === "string" && header !== "" ? header : null;
    const key = request.params.key;
    const receipt: Receipt = { key, n: body.n ?? null, action_id: actionId, replayed: false };
    receipts.push(receipt);
    if (holding) await new Promise<void>((release) => held.push(release));
    const known = actionId ? applied.get(actionId) : undefined;
    receipt.replayed = known !== undefined;
    if (known) return { object: known };
    const refusal = refused.get(key);
    if (refusal !== undefined) return reply.code(refusal).send({ message: "Objeto recusado pelo teste.", errors: { n: ["Valor recusado."] } });
    const object = { key, n: body.n ?? null };
    if (actionId) applied.set(actionId, object);
    return { object };
  });

  app.get("/log", { config: open }, async () => ({ receipts, applied: [...applied.entries()].map(([id, o]) => ({ action_id: id, ...o })) }));

  app.post<{ Body: z.infer<typeof Hold> }>("/hold", { config: { ...open, body: Hold } }, async (request) => {
    holding = request.body.on === true;
    if (!holding) {
      for (const release of held) release();
      held = [];
    }
    return { holding, waiting: held.length };
  });

  app.post<{ Body: z.infer<typeof Refuse> }>("/refuse", { config: { ...open, body: Refuse } }, async (request) => {
    refused.set(request.body.key, request.body.status);
    return { refused: [...refused.keys()] };
  });

  app.delete("/", { config: open }, async () => {
    for (const release of held) release();
    receipts = [];
    applied = new Map();
    refused = new Map();
    held = [];
    holding = false;
    return { message: "Registro do outbox limpo." };
  });
};
