import type { FastifyPluginAsync } from "fastify";
import { membershipOfRequest, pathId } from "../auth/access.js";
import { presenceOf } from "../models/enterprises.js";

export const presenceRoutes: FastifyPluginAsync = async (app) => {
  // The company's presence snapshot: every member's last known status.
  app.get("/presence/enterprise/:id", { config: { access: { company: "member", from: pathId } } }, async (request) => ({
    users: presenceOf(app.services.db, membershipOfRequest(request).enterprise.id),
  }));
};
