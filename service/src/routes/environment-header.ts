import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentOfRequest, pathId, type EnvironmentLocator } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { fieldErrors, wire } from "../wire.js";
import { forbidden, notFound } from "../errors.js";
import { setViewOfUser } from "../models/environment-operations.js";
import { addViewRow, deleteViewRow, viewRowById, viewRowsOf, type EnvironmentViewRow } from "../models/environment-views.js";
import { ENVIRONMENT_ROLE_RANK } from "../models/roles.js";

/** 1 board (always offered), 2 list, 3 calendar, 4 charts. */
const BOARD_VIEW = 1;
const ViewOfUser = z.object({ all_view_id: wire.id().max(4, "Visão desconhecida."), user_id: wire.id(), environment_id: wire.id() });

const bodyEnvironment: EnvironmentLocator = (request) => [(request.body as { environment_id: number }).environment_id];
/** The environment of the view row of the path. */
const viewRowEnvironment: EnvironmentLocator = (request) => {
  const row = viewRowById(request.server.services.db, pathId(request));
  if (!row) throw notFound("Visualização não encontrada.");
  return [row.environment_id];
};

const toWireViewRow = (row: EnvironmentViewRow) => ({ id: row.id, environment_id: row.environment_id, all_view_id: row.all_view_id, user_id: row.user_id });

/** The views of an environment: the tabs of its header, chosen in its settings. */
export const environmentHeaderRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  const recordViews = (request: FastifyRequest) => {
    const { environment } = environmentOfRequest(request);
    return app.services.recordChange("environments", environment.id, "update", { id: environment.id, views: viewRowsOf(db, environment.id).map((r) => r.all_view_id) }, {
      enterpriseId: environment.enterprise_id,
      environmentId: environment.id,
    });
  };

  app.get<{ Params: { id: string } }>(
    "/view-pipeline-user/:id/environment",
    { config: { access: { environment: "view", from: (request) => [pathId(request)] } } },
    async (request) => ({ viewPipelines: viewRowsOf(db, environmentOfRequest(request).environment.id).map(toWireViewRow) }),
  );

  // Offering a view is environment management; asking for one the environment already offers
  // (a new environment's board) only records the caller's own opening view.
  app.post<{ Body: z.infer<typeof ViewOfUser> }>(
    "/view-pipeline-user",
    { config: { access: { environment: "view", from: bodyEnvironment }, body: ViewOfUser } },
    async (request) => {
      const { environment, role } = environmentOfRequest(request);
      const { user } = authOf(request);
      const { all_view_id: viewId } = request.body;
      if (request.body.user_id !== user.id) throw forbidden("Você só pode escolher a sua própria visão.");
      const offered = viewRowsOf(db, environment.id).some((r) => r.all_view_id === viewId);
      if (!offered && ENVIRONMENT_ROLE_RANK[role] < ENVIRONMENT_ROLE_RANK.complete_access) throw forbidden("Você não tem permissão para mudar as visualizações deste ambiente.");
      const { row, seq } = db.transaction(() => {
        if (viewId === BOARD_VIEW) setViewOfUser(db, environment.id, user.id, viewId);
        const row = addViewRow(db, environment.id, viewId, user.id, formatDate(clock.now()));
        return { row, seq: offered ? undefined : recordViews(request) };
      })();
      return { message: "Visão salva.", viewPipeline: toWireViewRow(row), ...(seq === undefined ? {} : { seq }) };
    },
  );

  app.delete<{ Params: { id: string } }>(
    "/view-pipeline-user/:id",
    { config: { access: { environment: "complete_access", from: viewRowEnvironment } } },
    async (request) => {
      const row = viewRowById(db, pathId(request))!;
      if (row.all_view_id === BOARD_VIEW) throw fieldErrors({ all_view_id: "O quadro é sempre oferecido." });
      const seq = db.transaction(() => {
        deleteViewRow(db, row.id);
        return recordViews(request);
      })();
      return { message: "Visualização removida.", seq };
    },
  );
};
