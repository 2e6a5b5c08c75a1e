import { gifFixtureRoutes } from "./routes/gif-fixture.js";
import { supportWidgetFixtureRoutes } from "./routes/support-widget-fixture.js";
import fs from "node:fs";
import path from "node:path";
import Fastify, { LogController, type FastifyInstance } from "fastify";
import cors from "@fastify/cors";
import multipart from "@fastify/multipart";
import websocket from "@fastify/websocket";
import { enforceAccess, type DeclaredRoute } from "./auth/access.js";
import type { Settings } from "./config.js";
import { Clock } from "./clock.js";
import { openDatabase } from "./db/database.js";
import { DEMO, isEmpty, seedDemo } from "./db/seed.js";
import { HttpError } from "./errors.js";
import { RateLimiter } from "./limiter.js";
import { Mailer } from "./mail.js";
import { pushRestRoutes } from "./push/rest.js";
import { acceptsClientEvents, authoriseChannel } from "./push/channels.js";
import { userById } from "./models/users.js";
import { MAX_FRAME_BYTES, PushServer } from "./push/server.js";
import { identityProviderRoutes } from "./routes/identity-provider.js";
import { apiRoutes } from "./routes/index.js";
import { pageRoutes } from "./page.js";
import { createServices, type Services } from "./services.js";
import { Storage, bindStorage } from "./storage/index.js";
import { seedDemoFiles } from "./storage/demo-files.js";
import { seedWhatsappMedia } from "./storage/demo-wp-media.js";
import { StandInCaptcha } from "./public-forms/captcha.js";
import { buildFormsServer } from "./public-forms/server.js";

/** The origins allowed to call the API from elsewhere: the shell's page and the dev server. */
export const CORS_ORIGINS = ["app://localhost", "http://127.0.0.1:5174"];

export interface RunningServer {
  app: FastifyInstance;
  services: Services;
  /** http://127.0.0.1:{port} */
  url: string;
  /** The forms host: http://127.0.0.1:{forms port} */
  formsUrl: string;
  close(): Promise<void>;
}

export async function buildServer(settings: Settings): Promise<{ app: FastifyInstance; services: Services }> {
  const app = Fastify({
    ...(settings.tls ? { https: { cert: fs.readFileSync(settings.tls.certFile), key: fs.readFileSync(settings.tls.keyFile) } } : {}),
    logger: { level: settings.logLevel },
    bodyLimit: 5 * 1024 * 1024,
    // One line per request only when debugging; the normal log stays readable.
    logController: new LogController({
      disableRequestLogging: settings.logLevel !== "debug" && settings.logLevel !== "trace",
    }),
  });
  const db = openDatabase(settings.dbPath);
  const clock = new Clock();
  const seeding = settings.seedDemo && isEmpty(db);
  if (seeding) await seedDemo(db, clock.now());

  const push = new PushServer({
    key: settings.pushKey,
    secret: settings.pushSecret,
    activityTimeout: 120,
    log: (line) => app.log.info(line),
    acceptsClientEvents: (channel) => acceptsClientEvents(settings.deploymentTag, channel),
    now: () => clock.nowMs(),
    mayStay: (userId, channel) => {
      const user = userById(db, userId);
      return user !== undefined && !user.deleted_at && authoriseChannel(db, settings.deploymentTag, user, channel).allowed;
    },
  });
  const storageRoot = settings.storageDir ?? path.join(path.dirname(settings.dbPath), "storage");
  const storage = new Storage(storageRoot, () => services.publicOrigin, () => Math.floor(clock.nowMs() / 1000));
  bindStorage(db, storage);
  if (seeding) await seedDemoFiles(db, storage, DEMO.users.owner.email, clock.now());
  if (seeding) await seedWhatsappMedia(db, storage);
  const services: Services = createServices({
    settings,
    db,
    clock,
    push,
    mail: new Mailer(settings.testMode, (line) => app.log.info(line)),
    limiter: new RateLimiter(clock),
    storage,
    publicOrigin: `${originScheme(settings)}://127.0.0.1:${settings.port}`,
    formsOrigin: `http://127.0.0.1:${settings.formsPort}`,
    captcha: new StandInCaptcha(clock),
  });
  app.decorate("services", services);
  app.addHook("onClose", async () => {
    push.close();
    db.close();
  });

  // Before any plugin, so every route context inherits it.
  app.setErrorHandler((error, request, reply) => {
    if (error instanceof HttpError) return reply.code(error.status).send(error.body());
    const err = error as { statusCode?: number; message?: string; validation?: unknown; code?: string };
    if (err.code === "FST_REQ_FILE_TOO_LARGE") return reply.code(413).send({ message: "Arquivo maior que 2 MB." });
    if (typeof err.statusCode === "number" && err.statusCode >= 400 && err.statusCode < 500) {
      return reply.code(err.statusCode).send({ message: err.message ?? "Requisição inválida." });
    }
    // Method, path, status and text only: the error object would carry the request's headers (its token) into the log.
    request.log.error({ method: request.method, path: request.url.split("?")[0], status: 500, message: err.message ?? "" }, "request failed");
    return reply.code(500).send({ message: "Erro interno do servidor." });
  });

  await app.register(cors, {
    origin: (origin, cb) => cb(null, origin !== undefined && CORS_ORIGINS.includes(origin)),
    credentials: true,
    methods: ["GET", "HEAD", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"],
    // Uploads in parts read each part's ETag from the storage answer.
    exposedHeaders: ["ETag"],
    allowedHeaders: [
      "Authorization",
      "Content-Type",
      "X-Socket-ID",
      "X-Enterprise-Id",
      "X-Environment-Id",
      "Idempotency-Key",
      "X-App-Platform",
      "X-App-Version",
    ],
  });
  // The page's client sends Content-Type: application/json on every call, also on
  // DELETE and body-less POSTs; an empty body then means "no fields".
  app.removeContentTypeParser("application/json");
  app.addContentTypeParser("application/json", { parseAs: "string" }, (_req, body, done) => {
    const text = (body as string).trim();
    if (text === "") return done(null, {});
    try {
      done(null, JSON.parse(text, (key, value: unknown) => (key === "__proto__" ? undefined : value)));
    } catch {
      done(Object.assign(new Error("JSON inválido no corpo da requisição."), { statusCode: 400 }), undefined);
    }
  });
  app.addContentTypeParser("application/x-www-form-urlencoded", { parseAs: "string" }, (_req, body, done) => {
    done(null, Object.fromEntries(new URLSearchParams(body as string)));
  });
  await app.register(multipart, { limits: { fileSize: 2 * 1024 * 1024, files: 1, fields: 20 } });
  await app.register(websocket, { options: { maxPayload: MAX_FRAME_BYTES } });

  // Every route from here on declares who may call it; one that does not stops the start.
  const routes = enforceAccess(app);
  app.decorate("declaredRoutes", routes);

  // The socket itself is open to all; each private channel is signed by /broadcasting/auth.
  app.get<{ Params: { key: string } }>("/app/:key", { websocket: true, config: { access: "public" } }, (socket, request) => {
    push.accept(socket, request.params.key, request.raw.socket);
  });
  await app.register(apiRoutes, { prefix: "/api" });
  await app.register(identityProviderRoutes);
  await app.register(gifFixtureRoutes);
  await app.register(supportWidgetFixtureRoutes);
  await app.register(pushRestRoutes);
  if (fs.existsSync(path.join(settings.pageDist, "index.html"))) await app.register(pageRoutes(settings.pageDist));

  app.setNotFoundHandler((_request, reply) => reply.code(404).send({ message: "Rota não encontrada." }));

  return { app, services };
}

const originScheme = (settings: Settings) => (settings.tls ? "https" : "http");

/** Builds and starts the server on its host and port (0 = a free one). */
export async function startServer(settings: Settings): Promise<RunningServer> {
  const { app, services } = await buildServer(settings);
  const forms = await buildFormsServer(services, settings.logLevel);
  await app.listen({ host: settings.host, port: settings.port });
  await forms.listen({ host: settings.host, port: settings.formsPort });
  const portOf = (server: FastifyInstance, fallback: number) => {
    const address = server.server.address();
    return typeof address === "object" && address ? address.port : fallback;
  };
  const url = `${originScheme(settings)}://127.0.0.1:${portOf(app, settings.port)}`;
  const formsUrl = `http://127.0.0.1:${portOf(forms, settings.formsPort)}`;
  services.publicOrigin = url;
  services.formsOrigin = formsUrl;
  return { app, services, url, formsUrl, close: () => forms.close().then(() => app.close()) };
}

declare module "fastify" {
  interface FastifyInstance {
    /** Every route with its access declaration, for the checks that walk them. */
    declaredRoutes: DeclaredRoute[];
  }
}
