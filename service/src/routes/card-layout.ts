import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, environmentOfRequest, type EnvironmentLocator } from "../auth/access.js";
import { badRequest, notFound } from "../errors.js";
import { environmentByUuid } from "../models/environments.js";
import { saveCardLayout } from "../models/environment-card-layouts.js";
import { isUuid } from "../wire.js";
import { nowStamp } from "./card-support.js";

/** The environment of the tab's scope header, X-Environment-Id. */
const scopeEnvironment: EnvironmentLocator = (request: FastifyRequest) => {
  const value = request.headers["x-environment-id"];
  const uuid = typeof value === "string" ? value.trim() : "";
  if (!isUuid(uuid)) throw badRequest("Cabeçalho X-Environment-Id ausente ou inválido.");
  const env = environmentByUuid(request.server.services.db, uuid);
  if (!env || env.deleted_at) throw notFound("Ambiente não encontrado.");
  return [env.id];
};

const LayoutBody = z.object({ body: z.object({ card_painel_size: z.enum(["sidebar", "modal", "full"], "Use sidebar, modal ou full.") }) });

/** How task details open in an environment: each member's own choice. */
export const cardLayoutRoutes: FastifyPluginAsync = async (app) => {
  app.put<{ Body: z.infer<typeof LayoutBody> }>(
    "/environment/preferences",
    { config: { access: { environment: "view", from: scopeEnvironment }, body: LayoutBody } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      const layout = request.body.body.card_painel_size;
      saveCardLayout(app.services.db, environment.id, authOf(request).user.id, layout, nowStamp(app));
      return { data: { card_painel_size: layout } };
    },
  );
};
