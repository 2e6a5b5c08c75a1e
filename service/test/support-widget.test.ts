import fs from "node:fs";
import { createHash } from "node:crypto";
import { describe, expect, it } from "vitest";
import { inlineScriptHashes, pageContentSecurityPolicy } from "../src/page-policy.js";
import { useTestServer } from "./support.js";

const INLINE = "window.__boot = 1;";
const t = useTestServer({ page: { "index.html": `<!doctype html><script type="module" src="/assets/a.js"></script><script>${INLINE}</script>` }, reset: false });
const sha = (text: string) => `'sha256-${createHash("sha256").update(text).digest("base64")}'`;
const fake = fs.readFileSync(new URL("../fixtures/support-widget/embed.js", import.meta.url), "utf8");

describe("the support chat's fake", () => {
  it("answers on its own loopback origin only, open to the page's cross-origin integrity check", async () => {
    const own = t.url.replace("127.0.0.1", "localhost");
    const script = await fetch(`${own}/widget/embed.js?widget-id=vorn-local-widget`);
    expect(script.status).toBe(200);
    expect(script.headers.get("access-control-allow-origin")).toBe("*");
    expect(script.headers.get("content-type")).toMatch(/^text\/javascript/);
    expect(await script.text()).toBe(fake);
    expect((await fetch(`${own}/widget/frame.html`)).status).toBe(200);
    // the page's own origin does not serve it
    expect((await fetch(`${t.url}/widget/embed.js`)).headers.get("access-control-allow-origin")).toBeNull();
  });
});

describe("the page's content-security policy", () => {
  it("is sent with the page: its own scripts, its inline hashes and the chat's origin only", async () => {
    const answer = await fetch(`${t.url}/c/some/where`);
    const policy = answer.headers.get("content-security-policy") ?? "";
    const port = new URL(t.url).port;
    expect(policy).toContain(`script-src 'self' 'wasm-unsafe-eval' ${sha(INLINE)} http://localhost:${port};`);
    expect(policy).toContain("object-src 'none'");
    expect(policy.split(";").filter((part) => part.includes("localhost"))).toHaveLength(1);
  });

  it.each([
    ["inline scripts only, by their exact text", `<script src="/a.js"></script><script>a()</script><SCRIPT type="x">b()</SCRIPT>`, [sha("a()"), sha("b()")]],
    ["no inline script", `<script src="/a.js"></script>`, []],
  ])("hashes %s", (_, html, hashes) => {
    expect(inlineScriptHashes(html)).toEqual(hashes);
  });

  it("names no outside origin when the chat is off", () => {
    expect(pageContentSecurityPolicy("", "")).toBe("script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; base-uri 'self'; frame-src 'self'; connect-src 'self' blob: data: http://127.0.0.1:49200");
  });
});
