import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentOfRequest, pathText, type EnvironmentLocator } from "../auth/access.js";
import { cardLayoutOf } from "../models/environment-card-layouts.js";
import { formatDate } from "../dates.js";
import { badRequest, notFound } from "../errors.js";
import { toWireEnvironment, type EnvironmentRow } from "../models/boards.js";
import { environmentByUuid, fieldsOf, setFieldVisibility, touchEnvironment } from "../models/environments.js";
import { socketIdOf } from "../services.js";
import { isUuid, wire } from "../wire.js";
import { announceEnvironment } from "./environment-events.js";

/** The environment named by the path's uuid: 400 for a malformed one, 404 for one that does not exist. */
const environmentOfPath: EnvironmentLocator = (request: FastifyRequest) => {
  const uuid = pathText(request);
  if (!isUuid(uuid)) throw badRequest("Identificador de ambiente inválido.");
  const env = environmentByUuid(request.server.services.db, uuid);
  if (!env || env.deleted_at) throw notFound("Ambiente não encontrado.");
  return [env.id];
};

const FieldVisibility = z.object({
  field: wire.text(120).min(1, "Informe o campo."),
  view_option: z.enum(["BOTH", "CARD", "DETAIL", "NONE"], "Use BOTH, CARD, DETAIL ou NONE."),
  level: wire.int().min(0).max(20).optional(),
});

export const environmentRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  /** The environment as the caller sees it: their role, the field choices and the breadcrumb. */
  const environmentAnswer = (env: EnvironmentRow, role: string, userId: number) => {
    const layout = cardLayoutOf(db, env.id, userId);
    return {
      ...toWireEnvironment(env, role),
      user_preferences: layout ? { card_painel_size: layout } : {},
      ...fieldsOf(db, env.id),
      breadcrumb: [{ id: env.id, name: env.name, type: "environment" }],
    };
  };

  app.get<{ Params: { uuid: string } }>(
    "/environment/:uuid/uuid",
    { config: { access: { environment: "view", from: environmentOfPath } } },
    async (request) => {
      const { environment, role } = environmentOfRequest(request);
      const record = environmentAnswer(environment, role, authOf(request).user.id);
      return { environment: record, breadcrumb: record.breadcrumb };
    },
  );

  app.put<{ Params: { uuid: string }; Body: z.infer<typeof FieldVisibility> }>(
    "/environment/:uuid/field-visibility",
    { config: { access: { environment: "complete_access", from: environmentOfPath }, body: FieldVisibility } },
    async (request) => {
      const { environment, role } = environmentOfRequest(request);
      const { field, view_option, level = 0 } = request.body;
      const stamp = formatDate(clock.now());
      const seq = db.transaction(() => {
        setFieldVisibility(db, environment.id, level, field, view_option);
        touchEnvironment(db, environment.id, stamp);
        return app.services.recordChange("environments", environment.id, "update", { id: environment.id, field, view_option, level }, {
          enterpriseId: environment.enterprise_id,
          environmentId: environment.id,
        });
      })();
      const fresh = environmentAnswer({ ...environment, updated_at: stamp }, role, authOf(request).user.id);
      // Everyone in the company hears of it, so the caller's own role stays out.
      const shared: Record<string, unknown> = { ...fresh };
      for (const own of ["role_environment", "user_permission", "user_preferences"]) delete shared[own];
      announceEnvironment(app, environment, "environment.updated", { environment: shared }, socketIdOf(request));
      app.services.trigger(app.services.channels.environment(environment.enterprise_id, environment.id), "field.visibility.updated", { environment_id: environment.id, field, view_option, level }, socketIdOf(request));
      return { data: level > 0 ? { fields_by_level: fresh.fields_by_level } : { fields: fresh.fields }, seq };
    },
  );
};
