import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { HttpError } from "../errors.js";
import { DEFAULT_LIMITS, fetchPage, PreviewRefused } from "../link-preview/fetch-page.js";
import { readPreview } from "../link-preview/read-preview.js";
import { fieldErrors } from "../wire.js";

const PreviewQuery = z.object({
  url: z.string("Informe o endereço.").trim().min(1, "Informe o endereço.").max(2048, "Endereço longo demais."),
});

const Canned = z.object({
  url: z.string().min(1).max(2048),
  // a preview to answer, or null for an address whose fetch fails
  preview: z.object({ title: z.string(), description: z.string(), image: z.string(), siteName: z.string(), favicon: z.string() }).partial().nullable(),
});

/** The preview of a web address, for the editor, the chat and the note title. */
export const linkPreviewRoutes: FastifyPluginAsync = async (app) => {
  // Under tests the pages live on loopback, which the address guard refuses: the tests set the answers.
  const canned = new Map<string, z.infer<typeof Canned>["preview"]>();
  if (app.services.settings.testMode) {
    app.post<{ Body: z.infer<typeof Canned> }>("/__test/link-previews", { config: { access: "public", body: Canned } }, async (request) => {
      canned.set(request.body.url, request.body.preview);
      return { count: canned.size };
    });
  }

  // The service fetches the page, not the browser: a bounded read of http(s) pages on public addresses only.
  app.get<{ Querystring: z.infer<typeof PreviewQuery> }>("/link-preview", { config: { access: "user", query: PreviewQuery } }, async (request) => {
    if (canned.has(request.query.url)) {
      const preview = canned.get(request.query.url);
      if (!preview) throw new HttpError(502, "Não foi possível carregar a prévia do link.");
      return preview;
    }
    try {
      const page = await fetchPage(request.query.url, DEFAULT_LIMITS);
      return readPreview(page.html, page.url);
    } catch (error) {
      if (error instanceof PreviewRefused) throw fieldErrors({ url: error.message });
      throw new HttpError(502, "Não foi possível carregar a prévia do link.");
    }
  });
};
