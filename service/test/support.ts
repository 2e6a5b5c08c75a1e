import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { defaultSettings, type Settings } from "../src/config.js";
import { DEMO } from "../src/db/seed.js";
import { startServer, type RunningServer } from "../src/server.js";

export { DEMO };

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
  return {
    server,
    url: server.url,
    call,
    async signIn(email, password = DEMO.password) {
      const answer = await call("POST", "/api/auth", { body: { email, password } });
      if (answer.status !== 200) throw new Error(`sign-in of ${email} answered ${answer.status}: ${JSON.stringify(answer.body)}`);
      return { token: answer.body.token as string, body: answer.body };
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
