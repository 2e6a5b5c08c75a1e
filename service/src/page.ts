import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { promisify } from "node:util";
import zlib from "node:zlib";
import type { FastifyPluginAsync, FastifyReply, FastifyRequest } from "fastify";
import { pageContentSecurityPolicy } from "./page-policy.js";

const brotli = promisify(zlib.brotliCompress);
const gzip = promisify(zlib.gzip);

const TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json; charset=utf-8",
  ".webmanifest": "application/manifest+json; charset=utf-8",
  ".svg": "image/svg+xml",
  ".txt": "text/plain; charset=utf-8",
  ".map": "application/json; charset=utf-8",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".ico": "image/x-icon",
  ".webp": "image/webp",
  ".woff2": "font/woff2",
  ".wasm": "application/wasm",
};
const COMPRESSIBLE = new Set([".html", ".js", ".mjs", ".css", ".json", ".webmanifest", ".svg", ".txt", ".map", ".wasm"]);

/** Files whose name carries their content hash never change under that name. */
const IMMUTABLE = [/^assets\//, /^workbox-[0-9a-f]{8,}\.js$/];
const YEAR = "public, max-age=31536000, immutable";

interface Entry {
  mtimeMs: number;
  etag: string;
  raw: Buffer;
  encoded: Map<"br" | "gzip", Promise<Buffer>>;
}

/**
 * The built page at "/": hashed files are cached for a year, everything else
 * (index.html, the service worker, translations) is revalidated on each use;
 * text is sent brotli- or gzip-compressed when the browser accepts it, each
 * file compressed once. Unknown paths outside /api and /app answer
 * index.html, so the page's own routes load the application.
 */
export function pageRoutes(dist: string): FastifyPluginAsync {
  const root = path.resolve(dist);
  const cache = new Map<string, Entry>();

  const load = (file: string): Entry | undefined => {
    let stat: fs.Stats;
    try {
      stat = fs.statSync(file);
    } catch {
      return undefined;
    }
    if (!stat.isFile()) return undefined;
    const known = cache.get(file);
    if (known && known.mtimeMs === stat.mtimeMs) return known;
    const raw = fs.readFileSync(file);
    const entry: Entry = { mtimeMs: stat.mtimeMs, etag: `"${createHash("sha1").update(raw).digest("base64url")}"`, raw, encoded: new Map() };
    cache.set(file, entry);
    return entry;
  };

  const encodingFor = (request: FastifyRequest): "br" | "gzip" | undefined => {
    const accepted = String(request.headers["accept-encoding"] ?? "").toLowerCase();
    if (/\bbr\b/.test(accepted)) return "br";
    if (/\bgzip\b/.test(accepted)) return "gzip";
    return undefined;
  };

  const send = async (request: FastifyRequest, reply: FastifyReply, file: string, entry: Entry) => {
    const rel = path.relative(root, file).split(path.sep).join("/");
    const ext = path.extname(file).toLowerCase();
    reply
      .header("Content-Type", TYPES[ext] ?? "application/octet-stream")
      .header("Cache-Control", IMMUTABLE.some((re) => re.test(rel)) ? YEAR : "no-cache")
      .header("ETag", entry.etag)
      .header("X-Content-Type-Options", "nosniff");
    // the support chat is the stand-in's fake on the loopback name the page is not served from
    if (ext === ".html") reply.header("Content-Security-Policy", pageContentSecurityPolicy(entry.raw.toString("utf8"), `http://localhost:${request.port ?? 80}`));
    if (request.headers["if-none-match"] === entry.etag) return reply.code(304).send();
    if (!COMPRESSIBLE.has(ext)) return reply.send(entry.raw);
    reply.header("Vary", "Accept-Encoding");
    const encoding = encodingFor(request);
    if (!encoding || entry.raw.length < 512) return reply.send(entry.raw);
    let body = entry.encoded.get(encoding);
    if (!body) {
      body =
        encoding === "br"
          ? brotli(entry.raw, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9 } })
          : gzip(entry.raw, { level: 9 });
      entry.encoded.set(encoding, body);
    }
    return reply.header("Content-Encoding", encoding).send(await body);
  };

  return async (app) => {
    app.get("/*", { config: { access: "public" } }, async (request, reply) => {
      const urlPath = (request.url.split("?")[0] ?? "/").replace(/\/+$/, "");
      if (urlPath === "/api" || urlPath.startsWith("/api/") || urlPath.startsWith("/app/")) {
        return reply.code(404).send({ message: "Rota não encontrada." });
      }
      let rel: string;
      try {
        rel = decodeURIComponent(urlPath).replace(/^\/+/, "");
      } catch {
        rel = "";
      }
      const file = path.resolve(root, rel);
      const inside = file === root || file.startsWith(root + path.sep);
      const entry = inside && rel !== "" ? load(file) : undefined;
      if (entry) return send(request, reply, file, entry);
      const index = path.join(root, "index.html");
      const page = load(index);
      if (!page) return reply.code(404).send({ message: "Rota não encontrada." });
      return send(request, reply, index, page);
    });
  };
}
