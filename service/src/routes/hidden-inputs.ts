import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf, environmentOfRequest, type EnvironmentLocator } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { hiddenInputsOf, setHiddenInputs, type HiddenInputsRow } from "../models/environment-hidden-inputs.js";
import { wire } from "../wire.js";

const Query = z.object({ environment_id: wire.id() });
const Change = z.object({ environment_id: wire.id(), ishidden: z.boolean("Informe se os campos vazios ficam ocultos.") });

const queryEnvironment: EnvironmentLocator = (request) => [(request.query as z.infer<typeof Query>).environment_id];
const bodyEnvironment: EnvironmentLocator = (request) => [(request.body as z.infer<typeof Change>).environment_id];

const answerOf = (row: HiddenInputsRow | undefined) => ({ ishidden: row?.ishidden === 1, id: { id: row?.id ?? null } });

/**
 * The environment's "Ocultar campos vazios": everyone on the board reads it
 * (cards and tiles follow it), those who manage the environment set it.
 */
export const hiddenInputRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;

  app.get<{ Querystring: z.infer<typeof Query> }>(
    "/hiddeninputnull",
    { config: { access: { environment: "view", from: queryEnvironment }, query: Query } },
    async (request) => answerOf(hiddenInputsOf(db, environmentOfRequest(request).environment.id)),
  );

  app.put<{ Body: z.infer<typeof Change> }>(
    "/hiddeninputnull",
    { config: { access: { environment: "complete_access", from: bodyEnvironment }, body: Change } },
    async (request) => {
      const { environment } = environmentOfRequest(request);
      return answerOf(setHiddenInputs(db, environment.id, request.body.ishidden, authOf(request).user.id, formatDate(clock.now())));
    },
  );
};
