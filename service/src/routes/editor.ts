import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { environmentOfRequest, pathId, type EnvironmentLocator } from "../auth/access.js";
import { HttpError } from "../errors.js";
import { DEFAULT_LIMITS, fetchPage, PreviewRefused, type FetchLimits } from "../link-preview/fetch-page.js";
import { readPreview } from "../link-preview/read-preview.js";
import { mentionableUsersOf, type MentionableUserRow } from "../models/mentionable-users.js";
import { fieldErrors } from "../wire.js";

const environmentOfPath: EnvironmentLocator = (request) => [pathId(request)];

const PreviewQuery = z.object({
  url: z.string("Informe o endereço.").trim().min(1, "Informe o endereço.").max(2048, "Endereço longo demais."),
});

const FALLBACK_COLOR = "#6b7280";

/** The `MentionableUser` record: the avatar letter and colour stand in when there is no photo. */
const toMentionable = (u: MentionableUserRow) => ({
  id: u.id,
  name: u.name,
  email: u.email,
  ...(u.profile_photo_path ? { photo: u.profile_photo_path } : {}),
  icon: { color: u.color ?? FALLBACK_COLOR, letter: (Array.from(u.name.trim())[0] ?? "?").toUpperCase() },
});

export interface EditorRoutesOptions {
  /** Fetch limits of the link preview; tests narrow them, and let a loopback test page through. */
  previewLimits?: FetchLimits;
}

/** The editor's two calls: who can be mentioned in an environment, and the preview of a web address. */
export const editorRoutes: FastifyPluginAsync<EditorRoutesOptions> = async (app, options) => {
  const { db } = app.services;
  const limits = options.previewLimits ?? DEFAULT_LIMITS;

  app.get("/environment/:id/mentionable-users", { config: { access: { environment: "view", from: environmentOfPath } } }, async (request) => {
    const { environment } = environmentOfRequest(request);
    return mentionableUsersOf(db, environment).map(toMentionable);
  });

  // The service fetches the page, not the browser: a bounded read of http(s) pages on public addresses only.
  app.get<{ Querystring: z.infer<typeof PreviewQuery> }>("/link-preview", { config: { access: "user", query: PreviewQuery } }, async (request) => {
    try {
      const page = await fetchPage(request.query.url, limits);
      return readPreview(page.html, page.url);
    } catch (error) {
      if (error instanceof PreviewRefused) throw fieldErrors({ url: error.message });
      throw new HttpError(502, "Não foi possível carregar a prévia do link.");
    }
  });
};
