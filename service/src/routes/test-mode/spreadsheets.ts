import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { jobGateOf } from "../../spreadsheets/job-gate.js";

const Hold = z.object({ hold: z.boolean() });

/** Holding spreadsheet jobs at their steps, and letting them on one step at a time. */
export const spreadsheetTestRoutes: FastifyPluginAsync = async (app) => {
  const gate = () => jobGateOf(app.services);
  app.post<{ Body: z.infer<typeof Hold> }>("/spreadsheet-jobs/hold", { config: { access: "public", body: Hold } }, async (request) => {
    gate().hold(request.body.hold);
    return { hold: request.body.hold };
  });
  app.get("/spreadsheet-jobs/waiting", { config: { access: "public" } }, async () => ({ waiting: gate().waitingCount }));
  app.post("/spreadsheet-jobs/step", { config: { access: "public" } }, async () => ({ released: gate().step(), waiting: gate().waitingCount }));
};
