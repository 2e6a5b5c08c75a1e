import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { HttpError } from "../errors.js";
import { DEFAULT_LIMITS, fetchPage, PreviewRefused } from "../link-preview/fetch-page.js";
import { readPreview } from "../link-preview/read-preview.js";
import { fieldErrors } from "../wire.js";

const PreviewQuery = z.object({
  url: z.string("Informe o endereço.").trim().min(1, "Informe o endereço.").max(2048, "Endereço longo demais."),
});

/** The preview of a web address, for the editor, the chat and the note title. */
export const linkPreviewRoutes: FastifyPluginAsync = async (app) => {
  // The service fetches the page, not the browser: a bounded read of http(s) pages on public addresses only.
  app.get<{ Querystring: z.infer<typeof PreviewQuery> }>("/link-preview", { config: { access: "user", query: PreviewQuery } }, async (request) => {
    try {
      const page = await fetchPage(request.query.url, DEFAULT_LIMITS);
      return readPreview(page.html, page.url);
    } catch (error) {
      if (error instanceof PreviewRefused) throw fieldErrors({ url: error.message });
      throw new HttpError(502, "Não foi possível carregar a prévia do link.");
    }
  });
};
