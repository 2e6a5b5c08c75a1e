import { randomUUID } from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { afterAll, afterEach, beforeAll, beforeEach } from "vitest";
import { defaultSettings, type Settings } from "../src/config.js";
import { DEMO } from "../src/db/seed.js";
import { startServer, type RunningServer } from "../src/server.js";
import { PushSocket } from "./push-socket.js";

export { DEMO };

/** A person of the demo data, by the key `DEMO.users` gives them. */
export type DemoPerson = keyof typeof DEMO.users;

/** The header that puts a call in the demo company. */
export const companyHeaders = { "X-Enterprise-Id": DEMO.enterprise.uuid };

export interface Answer<T = Record<string, unknown>> {
  status: number;
  body: T;
  headers: Headers;
}

export interface TestServer {
  server: RunningServer;
  url: string;
  call<T = any>(method: string, path: string, options?: { token?: string; body?: unknown; headers?: Record<string, string> }): Promise<Answer<T>>;
  signIn(email: string, password?: string): Promise<{ token: string; body: any }>;
  /** The back office's sign-in, for a staff account: its staff token. */
  staffSignIn(email?: string, password?: string): Promise<string>;
  /** Tokens of demo people, signed in one after another with the demo password. */
  tokensOf<const W extends readonly DemoPerson[]>(...who: W): Promise<{ [K in keyof W]: string }>;
  /** Mail sent to an address, newest first. */
  mailbox(to: string): Promise<any[]>;
  stop(): Promise<void>;
}

/** The real server on a free port, in test mode, over a fresh database file. */
export async function startTestServer(overrides: Partial<Settings> = {}): Promise<TestServer> {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-service-test-"));
  const server = await startServer({
    ...defaultSettings(),
    port: 0,
    dbPath: path.join(dir, "test.sqlite"),
    testMode: true,
    logLevel: "silent",
    ...overrides,
  });
  const call: TestServer["call"] = async (method, p, options = {}) => {
    const headers: Record<string, string> = { ...options.headers };
    if (options.token) headers.Authorization = `Bearer ${options.token}`;
    let body: string | undefined;
    if (options.body !== undefined) {
      headers["Content-Type"] = "application/json";
      body = JSON.stringify(options.body);
    }
    const answer = await fetch(`${server.url}${p}`, { method, headers, body, redirect: "manual" });
    const text = await answer.text();
    let parsed: unknown = text;
    try {
      parsed = JSON.parse(text);
    } catch {
      // not JSON (HTML pages)
    }
    return { status: answer.status, body: parsed as any, headers: answer.headers };
  };
  const signIn: TestServer["signIn"] = async (email, password = DEMO.password) => {
    const answer = await call("POST", "/api/auth", { body: { email, password } });
    if (answer.status !== 200) throw new Error(`sign-in of ${email} answered ${answer.status}: ${JSON.stringify(answer.body)}`);
    return { token: answer.body.token as string, body: answer.body };
  };
  const staffSignIn: TestServer["staffSignIn"] = async (email = DEMO.users.owner.email, password = DEMO.password) => {
    const answer = await call("POST", "/api/admin/auth/login", { body: { email, password } });
    if (answer.status !== 200) throw new Error(`staff sign-in of ${email} answered ${answer.status}: ${JSON.stringify(answer.body)}`);
    return answer.body.token as string;
  };
  return {
    server,
    url: server.url,
    call,
    signIn,
    staffSignIn,
    async tokensOf(...who) {
      const tokens: string[] = [];
      for (const person of who) tokens.push((await signIn(DEMO.users[person].email)).token);
      return tokens as any;
    },
    async mailbox(to) {
      return (await call("GET", `/api/__test/mailbox?to=${encodeURIComponent(to)}`)).body.data as any[];
    },
    async stop() {
      // A test's client may still hold a connection the server answered early
      // (a refused upload whose body was never read): closing waits for none.
      const closing = server.close();
      server.app.server.closeAllConnections();
      await closing;
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

/**
 * The server of one test file: started before its tests, its demo data put
 * back before each test (unless `reset` is false), stopped after the last.
 * `page` serves a built page of these files (path inside the build: text).
 */
export function useTestServer(options: { settings?: Partial<Settings>; reset?: boolean; page?: Record<string, string> } = {}): TestServer {
  let running: TestServer | undefined;
  let pageDir: string | undefined;
  const current = () => {
    if (!running) throw new Error("the test server starts in beforeAll: use it from a hook or a test");
    return running;
  };
  beforeAll(async () => {
    const settings = { ...options.settings };
    if (options.page) {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-dist-"));
      pageDir = dir;
      for (const [file, text] of Object.entries(options.page)) {
        fs.mkdirSync(path.dirname(path.join(dir, file)), { recursive: true });
        fs.writeFileSync(path.join(dir, file), text);
      }
      settings.pageDist = dir;
    }
    running = await startTestServer(settings);
  });
  if (options.reset !== false) {
    beforeEach(async () => {
      await current().call("POST", "/api/__test/reset");
    });
  }
  afterAll(async () => {
    await running?.stop();
    if (pageDir) fs.rmSync(pageDir, { recursive: true, force: true });
  });
  return {
    get server() {
      return current().server;
    },
    get url() {
      return current().url;
    },
    call: (method, p, callOptions) => current().call(method, p, callOptions),
    signIn: (email, password) => current().signIn(email, password),
    staffSignIn: (email, password) => current().staffSignIn(email, password),
    tokensOf: <const W extends readonly DemoPerson[]>(...who: W) => current().tokensOf<W>(...who),
    mailbox: (to) => current().mailbox(to),
    stop: () => current().stop(),
  };
}

/**
 * Signs demo people in before each test, after the reset that logs everyone
 * out; their tokens and user ids are refilled in place each time.
 */
export function signInEachTest<W extends DemoPerson>(t: TestServer, who: readonly W[]) {
  const tokens = {} as Record<W, string>;
  const ids = {} as Record<W, number>;
  beforeEach(async () => {
    for (const person of who) {
      const session = await t.signIn(DEMO.users[person].email);
      tokens[person] = session.token;
      ids[person] = session.body.user.id;
    }
  });
  return { tokens, ids };
}

/** Push sockets a test opens, closed when the test ends. */
export function pushSocketsEachTest(t: TestServer) {
  const sockets: PushSocket[] = [];
  afterEach(() => {
    for (const s of sockets.splice(0)) s.close();
  });
  const open = async () => {
    const s = await PushSocket.open(t.url);
    sockets.push(s);
    return s;
  };
  /** A socket subscribed to a private channel as the token's holder. */
  const socketOn = async (token: string, channel: string) => {
    const s = await open();
    const auth = await t.call("POST", "/api/broadcasting/auth", { token, body: { socket_id: s.socketId, channel_name: channel } });
    if (auth.status !== 200) throw new Error(`authorising ${channel} answered ${auth.status}: ${JSON.stringify(auth.body)}`);
    s.send("pusher:subscribe", { channel, auth: auth.body.auth });
    await s.next((m) => m.event === "pusher_internal:subscription_succeeded" && m.channel === channel);
    return s;
  };
  return { open, socketOn };
}

/** A second company, owned by a person outside Demo, with one board and one column: written straight into the database. */
export function foreignBoard(t: TestServer) {
  const db = t.server.services.db;
  const stamp = "2026-01-01 00:00:00";
  const ownerId = (db.prepare("SELECT id FROM users WHERE email = ?").get(DEMO.users.unverified.email) as { id: number }).id;
  const company = Number(
    db
      .prepare("INSERT INTO enterprises (uuid, name, ddi, owner_id, created_at, updated_at) VALUES (?, 'Outra', '+55', ?, ?, ?)")
      .run(randomUUID(), ownerId, stamp, stamp).lastInsertRowid,
  );
  const env = Number(
    db
      .prepare("INSERT INTO environments (uuid, enterprise_id, name, user_id, created_at, updated_at) VALUES (?, ?, 'Alheio', ?, ?, ?)")
      .run(randomUUID(), company, ownerId, stamp, stamp).lastInsertRowid,
  );
  const uuid = randomUUID();
  const column = Number(
    db.prepare("INSERT INTO pipelines (uuid, environment_id, name, created_at, updated_at) VALUES (?, ?, 'Coluna', ?, ?)").run(uuid, env, stamp, stamp)
      .lastInsertRowid,
  );
  return { ownerId, company, env, column, uuid, stamp };
}

/** Direct reads of the test server's database, for set-up and checks the API does not show. */
export function sqlOf(t: TestServer) {
  const db = () => t.server.services.db;
  return {
    db,
    one: <T>(sql: string, ...args: unknown[]) => db().prepare(sql).get(...args) as T,
    all: <T>(sql: string, ...args: unknown[]) => db().prepare(sql).all(...args) as T[],
  };
}
