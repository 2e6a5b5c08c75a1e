import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { FIXTURE_GIFS, VARIANTS, type FixtureGif, type Variant } from "../gif-fixture/catalogue.js";
import { solidGif } from "../gif-fixture/solid-gif.js";

/**
 * A stand-in for the outside GIF search the composer's picker calls: the same
 * paths, parameters and answer shape, over a small fixed catalogue. The key in
 * the path must be the configured one, as the outside service would demand.
 */
const open = { access: "public" } as const;
const PER_PAGE_MAX = 50;

const ListQuery = z.object({
  customer_id: z.string().max(100).optional(),
  rating: z.string().max(10).optional(),
  q: z.string().trim().max(100).default(""),
  per_page: z.coerce.number().int().min(1).max(PER_PAGE_MAX).catch(24).default(24),
  page: z.coerce.number().int().min(1).max(10_000).catch(1).default(1),
});
const FileParams = z.object({ id: z.coerce.number().int(), variant: z.enum(["hd", "md", "sm", "xs"]) });

export const gifFixtureRoutes: FastifyPluginAsync = async (app) => {
  const base = () => `${app.services.publicOrigin}/gif-api`;
  const cache = new Map<string, Buffer>();

  const wire = (gif: FixtureGif) => ({
    id: gif.id,
    title: gif.title,
    slug: gif.slug,
    file: Object.fromEntries(
      (Object.keys(VARIANTS) as Variant[]).map((variant) => [
        variant,
        { gif: { url: `${base()}/files/${gif.id}-${variant}.gif`, width: VARIANTS[variant], height: VARIANTS[variant] } },
      ]),
    ),
  });

  const list = (key: string, query: z.infer<typeof ListQuery>, search: boolean) => {
    if (key !== app.services.settings.gifApiKey) return undefined;
    const words = query.q.toLowerCase();
    const matches = search ? FIXTURE_GIFS.filter((gif) => gif.title.split(" ")[0] === words || gif.slug.startsWith(`${words}-`)) : FIXTURE_GIFS;
    const start = (query.page - 1) * query.per_page;
    return {
      result: true,
      data: { data: matches.slice(start, start + query.per_page).map(wire), current_page: query.page, per_page: query.per_page, has_next: start + query.per_page < matches.length },
    };
  };

  for (const kind of ["search", "trending"] as const) {
    app.get<{ Params: { key: string }; Querystring: z.infer<typeof ListQuery> }>(
      `/gif-api/api/v1/:key/gifs/${kind}`,
      { config: { ...open, query: ListQuery } },
      async (request, reply) => {
        const answer = list(request.params.key, request.query, kind === "search");
        if (!answer) return reply.code(401).send({ result: false, message: "Invalid API key." });
        return reply.header("Access-Control-Allow-Origin", "*").send(answer);
      },
    );
  }

  app.get<{ Params: { file: string } }>("/gif-api/files/:file", { config: open }, async (request, reply) => {
    const match = /^(\d+)-(hd|md|sm|xs)\.gif$/.exec(request.params.file);
    const parsed = match ? FileParams.safeParse({ id: match[1], variant: match[2] }) : undefined;
    const gif = parsed?.success ? FIXTURE_GIFS.find((g) => g.id === parsed.data.id) : undefined;
    if (!parsed?.success || !gif) return reply.code(404).send({ message: "GIF não encontrado." });
    const key = `${gif.id}-${parsed.data.variant}`;
    let bytes = cache.get(key);
    if (!bytes) {
      const size = VARIANTS[parsed.data.variant];
      bytes = solidGif(size, size, gif.rgb);
      cache.set(key, bytes);
    }
    return reply.header("Content-Type", "image/gif").header("Cache-Control", "public, max-age=86400").header("Access-Control-Allow-Origin", "*").send(bytes);
  });
};
