import path from "node:path";
import { fileURLToPath } from "node:url";

const serviceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");

/**
 * Development defaults of the push application. They match the page's
 * build-time defaults and exist for loopback use only; a deployment sets its
 * own through VORN_PUSH_KEY / VORN_PUSH_SECRET or the matching flags.
 */
export const DEV_PUSH_KEY = "vorn-local-key";
export const DEV_PUSH_SECRET = "vorn-local-dev-secret-not-for-production";
export const DEV_PUSH_APP_ID = "vorn-local";
/** The key the page's default build sends to the stand-in's GIF search. */
export const DEV_GIF_API_KEY = "vornlocalgifkey0000000000000000000000000000000000000000000000000";
/** Development OAuth client ids of the stand-in identity provider (the shape Google gives its ids). */
export const DEV_GOOGLE_CLIENT_IDS = [
  "1000000000001-vornlocalwebclient0000000000000000.apps.googleusercontent.com",
  "1000000000002-vornlocaldesktopclient000000000000.apps.googleusercontent.com",
];

export interface Settings {
  host: string;
  /** 0 picks a free port. */
  port: number;
  /** The forms host's own listener (the public forms at /f/{uuid}); 0 picks a free port. */
  formsPort: number;
  dbPath: string;
  /** Where stored files live; next to the database unless set. */
  storageDir?: string;
  /** Adds the /api/__test controls; only ever set by the --test-mode flag. */
  testMode: boolean;
  pushAppId: string;
  pushKey: string;
  pushSecret: string;
  /** The tag inside channel names: "dev" on loopback. */
  deploymentTag: string;
  pageDist: string;
  /** Lifetime of a bearer token. */
  tokenTtlSeconds: number;
  googleClientIds: string[];
  /** The key the GIF search fixture accepts in its path. */
  gifApiKey: string;
  /** Extra accounts the stand-in identity provider offers ("email" or "email=Name"), besides the demo data's. */
  idpIdentities: string[];
  /** Seeds the demo data into an empty database. */
  seedDemo: boolean;
  logLevel: string;
  /** PEM files of a certificate and its key: the service answers over HTTPS instead of HTTP. */
  tls?: { certFile: string; keyFile: string };
  /** PEM file of the Ed25519 key that signs test-mode update packages; a fresh key per run without it. */
  updateSigningKeyFile?: string;
}

export function defaultSettings(): Settings {
  return {
    host: "127.0.0.1",
    port: 8787,
    formsPort: 0,
    dbPath: path.join(serviceDir, "data", "vorn.sqlite"),
    testMode: false,
    pushAppId: DEV_PUSH_APP_ID,
    pushKey: DEV_PUSH_KEY,
    pushSecret: DEV_PUSH_SECRET,
    deploymentTag: "dev",
    pageDist: path.resolve(serviceDir, "..", "page", "dist"),
    tokenTtlSeconds: 30 * 24 * 3600,
    googleClientIds: DEV_GOOGLE_CLIENT_IDS,
    gifApiKey: DEV_GIF_API_KEY,
    idpIdentities: [],
    seedDemo: true,
    logLevel: "info",
  };
}

const USAGE = `Usage: npm run start -w service -- [options]
  --port N             listen port on 127.0.0.1 (VORN_PORT, default 8787; 0 = any free port)
  --forms-port N       the public forms' listener on 127.0.0.1 (VORN_FORMS_PORT, default 0 = any free port)
  --db PATH            SQLite file (VORN_DB, default service/data/vorn.sqlite)
  --storage DIR        stored files (VORN_STORAGE, default "storage" next to the database)
  --page-dist DIR      built page to serve at / (VORN_PAGE_DIST, default page/dist)
  --push-app-id ID     push application id (VORN_PUSH_APP_ID)
  --push-key KEY       push application key (VORN_PUSH_KEY)
  --push-secret SECRET push signing secret (VORN_PUSH_SECRET; the default is for loopback development only)
  --google-client-ids  comma-separated OAuth client ids accepted by the stand-in identity provider (VORN_GOOGLE_CLIENT_IDS)
  --idp-identities     comma-separated accounts ("email" or "email=Name") the stand-in identity provider offers (VORN_IDP_IDENTITIES)
  --token-ttl SECONDS  bearer token lifetime (VORN_TOKEN_TTL)
  --no-seed            leave an empty database empty
  --test-mode          adds the /api/__test controls (end-to-end tests only)
  --log-level LEVEL    fastify log level (VORN_LOG_LEVEL, default info)
  --tls-cert FILE      with --tls-key: answer over HTTPS with this certificate (PEM)
  --tls-key FILE       the certificate's private key (PEM)
  --update-signing-key FILE  Ed25519 key (PEM) that signs the test-mode update packages`;

export class SettingsError extends Error {}

function positiveInt(name: string, text: string, allowZero = false): number {
  const value = Number(text);
  if (!Number.isInteger(value) || value < (allowZero ? 0 : 1)) {
    throw new SettingsError(`${name} must be a whole number, got "${text}"`);
  }
  return value;
}

/** Settings from the environment, then the command line (flags win). */
export function parseSettings(argv: string[], env: NodeJS.ProcessEnv): Settings {
  const s = defaultSettings();
  if (env.VORN_PORT) s.port = positiveInt("VORN_PORT", env.VORN_PORT, true);
  if (env.VORN_FORMS_PORT) s.formsPort = positiveInt("VORN_FORMS_PORT", env.VORN_FORMS_PORT, true);
  if (env.VORN_DB) s.dbPath = path.resolve(env.VORN_DB);
  if (env.VORN_STORAGE) s.storageDir = path.resolve(env.VORN_STORAGE);
  if (env.VORN_PAGE_DIST) s.pageDist = path.resolve(env.VORN_PAGE_DIST);
  if (env.VORN_PUSH_APP_ID) s.pushAppId = env.VORN_PUSH_APP_ID;
  if (env.VORN_PUSH_KEY) s.pushKey = env.VORN_PUSH_KEY;
  if (env.VORN_PUSH_SECRET) s.pushSecret = env.VORN_PUSH_SECRET;
  if (env.VORN_GOOGLE_CLIENT_IDS) s.googleClientIds = splitList(env.VORN_GOOGLE_CLIENT_IDS);
  if (env.VORN_IDP_IDENTITIES) s.idpIdentities = splitList(env.VORN_IDP_IDENTITIES);
  if (env.VORN_TOKEN_TTL) s.tokenTtlSeconds = positiveInt("VORN_TOKEN_TTL", env.VORN_TOKEN_TTL);
  if (env.VORN_LOG_LEVEL) s.logLevel = env.VORN_LOG_LEVEL;

  let certFile: string | undefined;
  let keyFile: string | undefined;
  for (let i = 0; i < argv.length; i++) {
    const flag = argv[i] ?? "";
    const value = (): string => {
      const next = argv[++i];
      if (next === undefined) throw new SettingsError(`${flag} needs a value\n${USAGE}`);
      return next;
    };
    switch (flag) {
      case "--port": s.port = positiveInt("--port", value(), true); break;
      case "--forms-port": s.formsPort = positiveInt("--forms-port", value(), true); break;
      case "--db": s.dbPath = path.resolve(value()); break;
      case "--storage": s.storageDir = path.resolve(value()); break;
      case "--page-dist": s.pageDist = path.resolve(value()); break;
      case "--push-app-id": s.pushAppId = value(); break;
      case "--push-key": s.pushKey = value(); break;
      case "--push-secret": s.pushSecret = value(); break;
      case "--google-client-ids": s.googleClientIds = splitList(value()); break;
      case "--idp-identities": s.idpIdentities = splitList(value()); break;
      case "--token-ttl": s.tokenTtlSeconds = positiveInt("--token-ttl", value()); break;
      case "--log-level": s.logLevel = value(); break;
      case "--no-seed": s.seedDemo = false; break;
      case "--test-mode": s.testMode = true; break;
      case "--tls-cert": certFile = path.resolve(value()); break;
      case "--tls-key": keyFile = path.resolve(value()); break;
      case "--update-signing-key": s.updateSigningKeyFile = path.resolve(value()); break;
      case "--help": throw new SettingsError(USAGE);
      default: throw new SettingsError(`unknown option ${flag}\n${USAGE}`);
    }
  }
  if ((certFile === undefined) !== (keyFile === undefined)) throw new SettingsError(`--tls-cert and --tls-key go together\n${USAGE}`);
  if (certFile && keyFile) s.tls = { certFile, keyFile };
  return s;
}

function splitList(text: string): string[] {
  return text.split(",").map((t) => t.trim()).filter(Boolean);
}
