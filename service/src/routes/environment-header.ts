import type { FastifyPluginAsync } from "fastify";
import { environmentOfRequest, pathId, type EnvironmentLocator } from "../auth/access.js";
import { notFound } from "../errors.js";
import { environmentById } from "../models/boards.js";
import { environmentMembersOf } from "../models/environment-members.js";

/** The environment of the path's numeric id; 404 for one that does not exist or is in the trash. */
const environmentOfPathId =
  (name: string): EnvironmentLocator =>
  (request) => {
    const env = environmentById(request.server.services.db, pathId(request, name));
    if (!env || env.deleted_at) throw notFound("Ambiente não encontrado.");
    return [env.id];
  };

// Board, list, calendar and charts: every environment of the stand-in offers all four views.
const STANDARD_VIEWS = [1, 2, 3, 4];

export const environmentHeaderRoutes: FastifyPluginAsync = async (app) => {
  const { db } = app.services;

  app.get<{ Params: { id: string } }>(
    "/view-pipeline-user/:id/environment",
    { config: { access: { environment: "view", from: environmentOfPathId("id") } } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      return { viewPipelines: STANDARD_VIEWS.map((view) => ({ environment_id: environment.id, all_view_id: view })) };
    },
  );

  app.get<{ Params: { environmentId: string } }>(
    "/permission-environment/see-permissions/:environmentId",
    { config: { access: { environment: "view", from: environmentOfPathId("environmentId") } } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      return {
        permissions: environmentMembersOf(db, environment.id).map((row) => ({
          id: row.user_id,
          role_environment: row.role_environment,
          user: { id: row.user_id, name: row.name, email: row.email, color: row.color, profile_photo_path: row.profile_photo_path },
        })),
      };
    },
  );
};
