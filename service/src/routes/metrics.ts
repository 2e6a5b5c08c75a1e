import type { FastifyPluginAsync } from "fastify";

/** Public figure for the sign-in page's showcase: how many cards the service holds. */
export const metricsRoutes: FastifyPluginAsync = async (app) => {
  app.get("/metrics/system-card-count", async () => {
    const count = app.services.db.prepare("SELECT COUNT(*) FROM cards WHERE deleted_at IS NULL").pluck().get() as number;
    return { success: true, system_card_count: count };
  });
};
