import type { FastifyInstance, FastifyReply, FastifyRequest } from "fastify";
import { authenticate } from "./auth/access.js";
import { formatDate } from "./dates.js";
import { storeAnswer, storedAnswer } from "./models/idempotency.js";

const WRITES = new Set(["POST", "PUT", "PATCH", "DELETE"]);
const MAX_KEY = 200;

declare module "fastify" {
  interface FastifyRequest {
    idempotency?: { userId: number; key: string; done: () => void };
  }
}

function keyOf(request: FastifyRequest): string | undefined {
  const value = request.headers["idempotency-key"];
  const key = typeof value === "string" ? value.trim() : "";
  return key === "" ? undefined : key;
}

const pathOf = (request: FastifyRequest) => request.url.split("?")[0] ?? request.url;

/**
 * Writes of the routes registered after this call honour `Idempotency-Key`:
 * the first answer (status and body, server errors excepted) is kept per
 * (user, key) and a request with the same key gets it again without the
 * write being applied twice. A request arriving while the first one with
 * its key is still running waits for that one's answer.
 */
export function honourIdempotencyKeys(app: FastifyInstance): void {
  const { db, clock } = app.services;
  const running = new Map<string, Promise<void>>();

  app.addHook("preHandler", async (request: FastifyRequest, reply: FastifyReply) => {
    const key = keyOf(request);
    if (!key || !WRITES.has(request.method)) return;
    const auth = authenticate(request);
    // the access guard refuses it
    if (!auth) return;
    if (key.length > MAX_KEY) return reply.code(422).send({ message: "Idempotency-Key longo demais.", errors: { "Idempotency-Key": ["No máximo 200 caracteres."] } });
    const slot = `${auth.user.id}:${key}`;
    while (running.has(slot)) await running.get(slot);
    const known = storedAnswer(db, auth.user.id, key);
    if (known) {
      if (known.method !== request.method || known.path !== pathOf(request)) {
        return reply.code(422).send({ message: "Idempotency-Key já usada em outra operação." });
      }
      return reply.code(known.status).header("Idempotent-Replayed", "true").type("application/json").send(known.body);
    }
    let done!: () => void;
    running.set(slot, new Promise<void>((resolve) => (done = resolve)));
    request.idempotency = {
      userId: auth.user.id,
      key,
      done: () => {
        running.delete(slot);
        done();
      },
    };
  });

  app.addHook("onSend", async (request, reply, payload) => {
    const pending = request.idempotency;
    if (!pending) return payload;
    if (reply.statusCode < 500 && typeof payload === "string") {
      storeAnswer(
        db,
        pending.userId,
        pending.key,
        { method: request.method, path: pathOf(request), status: reply.statusCode, body: payload },
        formatDate(clock.now()),
      );
    }
    return payload;
  });

  // also after an answer that failed to go out
  app.addHook("onResponse", async (request) => request.idempotency?.done());
  app.addHook("onRequestAbort", async (request) => request.idempotency?.done());
}
