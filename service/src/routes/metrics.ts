import type { FastifyPluginAsync } from "fastify";
import { countCards } from "../models/cards.js";

/** Public figure for the sign-in page's showcase: how many cards the service holds. */
export const metricsRoutes: FastifyPluginAsync = async (app) => {
  app.get("/metrics/system-card-count", { config: { access: "public" } }, async () => ({
    success: true,
    system_card_count: countCards(app.services.db),
  }));
};
