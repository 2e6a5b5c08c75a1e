import http from "node:http";
import zlib from "node:zlib";
import { describe, expect, it } from "vitest";
import { parseSettings } from "../src/config.js";
import { startTestServer, useTestServer } from "./support.js";

const BIG_SCRIPT = `export const rows = [${Array.from({ length: 400 }, (_, i) => `"linha ${i}"`).join(", ")}];`;
const t = useTestServer({
  reset: false,
  page: {
    "index.html": "<!doctype html><title>Vorn</title>",
    "assets/app.js": "console.log(1)",
    "assets/index-3f9a1c2b.js": BIG_SCRIPT,
    "sw.js": "self.addEventListener('fetch', () => {});",
  },
});

describe("HTTP surface", () => {
  it("answers unknown API paths with 404 JSON {message}", async () => {
    for (const [method, p] of [["GET", "/api/nothing/here"], ["POST", "/api/auth/unknown"], ["DELETE", "/api"]]) {
      const answer = await t.call(method as string, p as string);
      expect(answer.status).toBe(404);
      expect(answer.body).toEqual({ message: expect.any(String) });
    }
  });

  it("serves the page, its files, and index.html for client-side routes", async () => {
    const asset = await fetch(`${t.url}/assets/app.js`);
    expect(await asset.text()).toBe("console.log(1)");
    for (const p of ["/", "/login", "/c/8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b/e/x"]) {
      const page = await fetch(`${t.url}${p}`);
      expect([p, page.status, await page.text()]).toEqual([p, 200, "<!doctype html><title>Vorn</title>"]);
    }
  });

  it("sends hashed files for a year and revalidates the rest", async () => {
    const cacheOf = async (p: string) => (await fetch(`${t.url}${p}`)).headers.get("cache-control");
    expect(await cacheOf("/assets/index-3f9a1c2b.js")).toBe("public, max-age=31536000, immutable");
    for (const p of ["/", "/index.html", "/sw.js", "/login"]) expect([p, await cacheOf(p)]).toEqual([p, "no-cache"]);
    const first = await fetch(`${t.url}/sw.js`);
    const again = await fetch(`${t.url}/sw.js`, { headers: { "If-None-Match": first.headers.get("etag") ?? "" } });
    expect(again.status).toBe(304);
  });

  it.each([
    ["br", zlib.brotliDecompressSync],
    ["gzip", zlib.gunzipSync],
  ] as const)("compresses text with %s when the browser takes it", async (encoding, decode) => {
    const answer = await new Promise<{ headers: http.IncomingHttpHeaders; body: Buffer }>((resolve, reject) => {
      http
        .get(`${t.url}/assets/index-3f9a1c2b.js`, { headers: { "Accept-Encoding": encoding } }, (res) => {
          const chunks: Buffer[] = [];
          res.on("data", (c: Buffer) => chunks.push(c));
          res.on("end", () => resolve({ headers: res.headers, body: Buffer.concat(chunks) }));
        })
        .on("error", reject);
    });
    expect(answer.headers["content-encoding"]).toBe(encoding);
    expect(answer.headers.vary).toBe("Accept-Encoding");
    expect(answer.body.length).toBeLessThan(BIG_SCRIPT.length / 2);
    expect(decode(answer.body).toString()).toBe(BIG_SCRIPT);
  });

  it("never serves a file outside the built page", async () => {
    const answer = await fetch(`${t.url}/%2e%2e/package.json`);
    expect(await answer.text()).toBe("<!doctype html><title>Vorn</title>");
  });

  it("allows CORS only for the shell's origin and the dev server", async () => {
    const preflight = (origin: string) =>
      fetch(`${t.url}/api/auth`, {
        method: "OPTIONS",
        headers: { Origin: origin, "Access-Control-Request-Method": "POST", "Access-Control-Request-Headers": "authorization,x-enterprise-id" },
      });
    for (const origin of ["app://localhost", "http://127.0.0.1:5174"]) {
      const answer = await preflight(origin);
      expect(answer.headers.get("access-control-allow-origin")).toBe(origin);
      expect(answer.headers.get("access-control-allow-headers")?.toLowerCase()).toContain("x-enterprise-id");
    }
    for (const origin of ["http://evil.example", "http://127.0.0.1:5175", "null"]) {
      expect((await preflight(origin)).headers.get("access-control-allow-origin")).toBeNull();
    }
  });

  it("keeps the test controls out of a server started without --test-mode", async () => {
    const plain = await startTestServer({ testMode: false });
    try {
      expect((await plain.call("POST", "/api/__test/reset")).status).toBe(404);
      expect((await plain.call("GET", "/api/health")).body).toEqual({ status: "ok" });
    } finally {
      await plain.stop();
    }
  });

  it("counts the seeded cards for the sign-in showcase", async () => {
    const answer = await t.call("GET", "/api/metrics/system-card-count");
    expect(answer.body).toEqual({ success: true, system_card_count: 120 });
  });
});

describe("settings", () => {
  it("reads flags over the environment; test mode only from its flag", () => {
    const s = parseSettings(["--port", "0", "--push-secret", "from-flag"], { VORN_PORT: "9000", VORN_PUSH_SECRET: "from-env", VORN_TEST_MODE: "1" });
    expect([s.port, s.pushSecret, s.testMode, s.host]).toEqual([0, "from-flag", false, "127.0.0.1"]);
    expect(parseSettings(["--test-mode"], {}).testMode).toBe(true);
    expect(() => parseSettings(["--port", "x"], {})).toThrow(/whole number/);
    expect(() => parseSettings(["--bogus"], {})).toThrow(/unknown option/);
  });

  it("takes HTTPS only with both the certificate and its key", () => {
    expect(parseSettings(["--tls-cert", "/c.pem", "--tls-key", "/k.pem"], {}).tls).toEqual({ certFile: "/c.pem", keyFile: "/k.pem" });
    expect(parseSettings([], {}).tls).toBeUndefined();
    expect(() => parseSettings(["--tls-cert", "/c.pem"], {})).toThrow(/go together/);
    expect(() => parseSettings(["--tls-key", "/k.pem"], {})).toThrow(/go together/);
  });
});

describe("request bodies", () => {
  it("takes an empty JSON body as no fields (the page sends Content-Type on every call)", async () => {
    const { token } = await t.signIn("owner@demo.vorn.test");
    const answer = await fetch(`${t.url}/api/user-session`, {
      method: "POST",
      headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
    });
    expect(answer.status).toBe(201);
  });

  it("answers malformed JSON with 400 and a message", async () => {
    const answer = await fetch(`${t.url}/api/auth`, { method: "POST", headers: { "Content-Type": "application/json" }, body: "{nope" });
    expect(answer.status).toBe(400);
    expect(await answer.json()).toEqual({ message: expect.any(String) });
  });
});
