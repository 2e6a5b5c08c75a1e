import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { pagePolicy } from "../src/page.js";
import { startTestServer, useTestServer } from "./support.js";

const FILES = {
  "index.html": "<!doctype html><title>Vorn</title>",
  "assets/B-second.js": "export const b = 2;",
  "assets/a-first.mjs": "export const a = 1;",
  "sw.js": "self.addEventListener('fetch', () => {});",
  "style.css": "body{}",
};
const t = useTestServer({ reset: false, page: FILES });
const embed = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "src", "support-widget", "embed.js"));
const sha256 = (text: string) => `'sha256-${createHash("sha256").update(text).digest("base64")}'`;
const port = () => new URL(t.url).port;
const widgetUrl = (file: string) => `http://localhost:${port()}/widget/${file}`;
const setScript = (script: string) => t.call("POST", "/api/__test/support-widget", { body: { script } });

describe("the page's policy", () => {
  it("lets scripts come from the page, its script files' hashes and the support chat's origin only", async () => {
    const answer = await fetch(`${t.url}/c/x/help`);
    const policy = answer.headers.get("content-security-policy");
    const hashes = [FILES["assets/a-first.mjs"], FILES["assets/B-second.js"], FILES["sw.js"]].map(sha256);
    expect(policy).toBe(
      `script-src 'self' 'wasm-unsafe-eval' ${hashes.join(" ")} http://localhost:${port()}; object-src 'none'; base-uri 'self'; ` +
        `frame-src 'self'; connect-src 'self' ws://127.0.0.1:${port()} blob: data:`,
    );
    expect((await fetch(`${t.url}/index.html`)).headers.get("content-security-policy")).toBe(policy);
    for (const file of ["/sw.js", "/style.css"]) expect([file, (await fetch(`${t.url}${file}`)).headers.get("content-security-policy")]).toEqual([file, null]);
  });

  it("names no outside origin without one", () => {
    expect(pagePolicy(["'sha256-x'"], 9)).toBe(
      "script-src 'self' 'wasm-unsafe-eval' 'sha256-x'; object-src 'none'; base-uri 'self'; frame-src 'self'; connect-src 'self' ws://127.0.0.1:9 blob: data:",
    );
  });
});

describe("the fake support chat", () => {
  it.each([
    ["absent", 404, null],
    ["served", 200, embed.toString()],
    ["altered", 200, "differs"],
  ] as const)("answers its script %s", async (script, status, body) => {
    expect((await setScript(script)).status).toBe(200);
    const answer = await fetch(widgetUrl("embed.js?widget-id=x"));
    expect(answer.status).toBe(status);
    if (status !== 200) return;
    const text = await answer.text();
    if (body === "differs") expect(text).not.toBe(embed.toString());
    else expect(text).toBe(body);
    expect(answer.headers.get("access-control-allow-origin")).toBe("*");
    expect(answer.headers.get("cache-control")).toBe("no-store");
    const frame = await fetch(widgetUrl("frame.html"));
    expect([frame.status, frame.headers.get("content-type")]).toEqual([200, "text/html; charset=utf-8"]);
  });

  it("lives on the second origin only", async () => {
    await setScript("served");
    for (const file of ["embed.js", "frame.html"]) expect([file, (await fetch(`${t.url}/widget/${file}`)).status]).toEqual([file, 404]);
    expect((await setScript("loud")).status).toBe(422);
  });

  it("is not there without test mode", async () => {
    const plain = await startTestServer({ testMode: false });
    try {
      // Only the page's own routes answer there.
      const answer = await fetch(`http://localhost:${new URL(plain.url).port}/widget/embed.js`);
      expect(answer.headers.get("content-type")).not.toMatch(/javascript/);
    } finally {
      await plain.stop();
    }
  });
});
