import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";

const Switches = z.object({
  etag_hidden: z.boolean().optional(),
  list_parts_missing: z.boolean().optional(),
  multipart_missing: z.boolean().optional(),
});

/** The storage switches: a storage that hides ETags, a service without ListParts or without multipart. */
export const storageTestRoutes: FastifyPluginAsync = async (app) => {
  const { switches } = app.services.storage;
  const answer = () => ({ etag_hidden: switches.etagHidden, list_parts_missing: switches.listPartsMissing, multipart_missing: switches.multipartMissing });

  app.get("/storage", { config: { access: "public" } }, async () => answer());

  app.post<{ Body: z.infer<typeof Switches> }>("/storage", { config: { access: "public", body: Switches } }, async (request) => {
    const body = request.body;
    if (body.etag_hidden !== undefined) switches.etagHidden = body.etag_hidden;
    if (body.list_parts_missing !== undefined) switches.listPartsMissing = body.list_parts_missing;
    if (body.multipart_missing !== undefined) switches.multipartMissing = body.multipart_missing;
    return answer();
  });
};
