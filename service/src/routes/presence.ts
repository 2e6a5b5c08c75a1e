import type { FastifyPluginAsync } from "fastify";
import { checkMembership, requireAuth } from "../auth/guards.js";

export const presenceRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  // The company's presence snapshot: every member's last known status.
  app.get<{ Params: { id: string } }>("/presence/enterprise/:id", { preHandler: requireAuth }, async (request) => {
    const id = Number(request.params.id);
    const { enterprise } = checkMembership(request, Number.isInteger(id) ? id : undefined);
    const users = db
      .prepare(
        `SELECT u.id AS user_id, u.status, u.away_type FROM enterprise_members m JOIN users u ON u.id = m.user_id
         WHERE m.enterprise_id = ? AND u.deleted_at IS NULL ORDER BY u.id`,
      )
      .all(enterprise.id);
    return { users };
  });
};
