import type { FastifyPluginAsync } from "fastify";

export interface LoggedRequest {
  method: string;
  path: string;
  idempotency_key: string | null;
  status: number;
  /** The answer came from the stored one of its Idempotency-Key. */
  replayed: boolean;
  body: unknown;
}

/**
 * Test mode only: every request the board routes answered, in order, so an
 * end-to-end test can see what the page sent and how often. `log` is filled
 * by the caller's onResponse hook.
 */
export function cardRequestLog(log: LoggedRequest[]): FastifyPluginAsync {
  return async (app) => {
    app.get("/", { config: { access: "public" } }, async () => ({ data: log }));
    app.delete("/", { config: { access: "public" } }, async () => {
      log.length = 0;
      return { message: "Registro de requisições limpo." };
    });
  };
}
