import type { FastifyPluginAsync } from "fastify";
import { environmentOfRequest, pathId } from "../auth/access.js";

// Board, list, calendar and charts: every environment of the stand-in offers all four views.
const STANDARD_VIEWS = [1, 2, 3, 4];

/** The views of an environment, for the view tabs of its header. */
export const environmentHeaderRoutes: FastifyPluginAsync = async (app) => {
  app.get<{ Params: { id: string } }>(
    "/view-pipeline-user/:id/environment",
    { config: { access: { environment: "view", from: (request) => [pathId(request)] } } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      return { viewPipelines: STANDARD_VIEWS.map((view) => ({ environment_id: environment.id, all_view_id: view })) };
    },
  );
};
