import type { FastifyPluginAsync } from "fastify";
import { calendarRoutes } from "./calendar.js";
import { honourIdempotencyKeys } from "../idempotency.js";
import { boardReadRoutes } from "./board-reads.js";
import { cardBulkRoutes } from "./card-bulk.js";
import { cardChangeRoutes } from "./card-changes.js";
import { cardCreateRoutes } from "./card-create.js";
import { privateCardCreateRoutes } from "./private-card-create.js";
import { cardPeopleRoutes } from "./card-people.js";
import { cardReadRoutes } from "./card-reads.js";
import { commentRoutes } from "./comments.js";
import { historyRoutes } from "./history.js";
import { RefusedWithoutBody } from "./card-refusal.js";
import { cardRoutes } from "./cards.js";
import { cardTrashRoutes } from "./card-trash.js";
import { cardLayoutRoutes } from "./card-layout.js";
import { labelRoutes } from "./labels.js";
import { memberListRoutes } from "./member-lists.js";
import { pipelineRoutes } from "./pipelines.js";
import { cardRequestLog, type LoggedRequest } from "./test-mode/card-requests.js";
import { bulkRefusalRoutes } from "./test-mode/bulk-refusals.js";

/** The boards' routes: cards, their links and columns, bulk jobs; writes honour Idempotency-Key. */
export const cardApiRoutes: FastifyPluginAsync = async (app) => {
  const refusedInBulk = new Set<number>();
  if (app.services.settings.testMode) {
    const log: LoggedRequest[] = [];
    app.addHook("onResponse", async (request, reply) => {
      if (request.url.startsWith("/api/__test")) return;
      const key = request.headers["idempotency-key"];
      log.push({
        method: request.method,
        path: request.url,
        idempotency_key: typeof key === "string" ? key : null,
        status: reply.statusCode,
        replayed: reply.getHeader("idempotent-replayed") === "true",
        body: request.body ?? null,
      });
    });
    await app.register(cardRequestLog(log), { prefix: "/__test/card-requests" });
    await app.register(bulkRefusalRoutes(refusedInBulk), { prefix: "/__test/bulk-refusals" });
  }
  honourIdempotencyKeys(app);
  app.setErrorHandler((error, _request, reply) => {
    if (error instanceof RefusedWithoutBody) return reply.code(error.status).send();
    throw error;
  });
  await app.register(cardCreateRoutes);
  await app.register(privateCardCreateRoutes);
  await app.register(cardReadRoutes);
  await app.register(calendarRoutes);
  await app.register(cardChangeRoutes);
  await app.register(cardBulkRoutes, { refused: refusedInBulk });
  await app.register(cardRoutes);
  await app.register(cardTrashRoutes);
  await app.register(cardLayoutRoutes);
  await app.register(pipelineRoutes);
  await app.register(cardPeopleRoutes);
  await app.register(labelRoutes);
  await app.register(memberListRoutes);
  await app.register(boardReadRoutes);
  await app.register(commentRoutes);
  await app.register(historyRoutes);
};
