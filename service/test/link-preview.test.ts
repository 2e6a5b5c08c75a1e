import http from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { isPublicAddress } from "../src/link-preview/address-guard.js";
import { DEFAULT_LIMITS, fetchPage, PreviewRefused, PreviewUnavailable, type FetchLimits } from "../src/link-preview/fetch-page.js";
import { readPreview } from "../src/link-preview/read-preview.js";
import { DEMO, useTestServer } from "./support.js";

const t = useTestServer({ reset: false });
let member: string;

beforeAll(async () => {
  await t.call("POST", "/api/__test/reset");
  member = (await t.signIn(DEMO.users.member.email)).token;
});

describe("GET /link-preview", () => {
  let local: http.Server;
  let localUrl: string;
  beforeAll(async () => {
    local = http.createServer((_req, res) => res.writeHead(200, { "Content-Type": "text/html" }).end("<title>Interno</title>"));
    await new Promise<void>((resolve) => local.listen(0, "127.0.0.1", resolve));
    localUrl = `http://127.0.0.1:${(local.address() as AddressInfo).port}/`;
  });
  afterAll(() => new Promise<void>((resolve) => local.close(() => resolve())));

  it.each([
    ["a loopback address", () => localUrl],
    ["a loopback name", () => localUrl.replace("127.0.0.1", "localhost")],
    ["an IPv6 loopback", () => "http://[::1]/"],
    ["a private network", () => "http://192.168.0.10/"],
    ["the cloud metadata address", () => "http://169.254.169.254/latest/meta-data/"],
    ["a mapped IPv4 loopback", () => "http://[::ffff:127.0.0.1]/"],
    ["an IPv4-compatible loopback", () => "http://[::7f00:1]/"],
    ["a file address", () => "file:///etc/passwd"],
    ["an ftp address", () => "ftp://example.com/"],
    ["credentials in the address", () => "http://user:pass@example.com/"],
    ["text that is no address", () => "não é endereço"],
  ])("refuses %s without fetching it", async (_case, url) => {
    const answer = await t.call("GET", `/api/link-preview?url=${encodeURIComponent(url())}`, { token: member });
    expect(answer.status).toBe(422);
    expect(answer.body.errors).toHaveProperty("url");
  });

  it("asks for a signed-in user and an address", async () => {
    expect((await t.call("GET", "/api/link-preview?url=https%3A%2F%2Fexample.com")).status).toBe(401);
    expect((await t.call("GET", "/api/link-preview", { token: member })).status).toBe(422);
  });
});

describe("the page fetch behind a preview", () => {
  // Two loopback addresses stand for the outside and the inside: the test lets 127.0.0.2 through only.
  const OUTSIDE = "127.0.0.2";
  const limits: FetchLimits = { ...DEFAULT_LIMITS, timeoutMs: 2_000, maxBytes: 4096, isAllowedAddress: (address) => address === OUTSIDE };
  let outside: http.Server;
  let inside: http.Server;
  let base: string;
  let insideUrl: string;
  let insideHits = 0;

  const listen = (server: http.Server, host: string) => new Promise<number>((resolve) => server.listen(0, host, () => resolve((server.address() as AddressInfo).port)));

  beforeAll(async () => {
    inside = http.createServer((_req, res) => {
      insideHits++;
      res.writeHead(200, { "Content-Type": "text/html" }).end("<title>Segredo</title>");
    });
    insideUrl = `http://127.0.0.1:${await listen(inside, "127.0.0.1")}/`;
    outside = http.createServer((req, res) => {
      if (req.url === "/page") {
        res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
        res.end(
          `<html><head><title>Título simples</title><meta property="og:title" content="Olá &amp; bem-vindo"><meta name="description" content="  Uma   página  ">` +
            `<meta property="og:image" content="/img/capa.png"><link rel="shortcut icon" href="/ico.png"></head><body>corpo</body></html>`,
        );
      } else if (req.url === "/moved") {
        res.writeHead(302, { Location: "/page" }).end();
      } else if (req.url === "/to-inside") {
        res.writeHead(302, { Location: insideUrl }).end();
      } else if (req.url === "/loop") {
        res.writeHead(302, { Location: "/loop" }).end();
      } else if (req.url === "/huge") {
        res.writeHead(200, { "Content-Type": "text/html" });
        res.write(`<head><title>Grande</title></head>`);
        // keeps sending: the reader must stop at its byte limit, not wait for the end
        const timer = setInterval(() => res.write("x".repeat(1024)), 5);
        res.on("close", () => clearInterval(timer));
      } else if (req.url === "/slow") {
        // never answers: the time limit ends it
      } else if (req.url === "/json") {
        res.writeHead(200, { "Content-Type": "application/json" }).end("{}");
      } else {
        res.writeHead(404).end();
      }
    });
    base = `http://${OUTSIDE}:${await listen(outside, OUTSIDE)}`;
  });
  afterAll(async () => {
    outside.closeAllConnections();
    await Promise.all([outside, inside].map((s) => new Promise<void>((resolve) => s.close(() => resolve()))));
  });

  it("reads the title, description, picture, site name and icon, following a redirect", async () => {
    const page = await fetchPage(`${base}/moved`, limits);
    expect(page.url.pathname).toBe("/page");
    expect(readPreview(page.html, page.url)).toEqual({
      title: "Olá & bem-vindo",
      description: "Uma página",
      image: `${base}/img/capa.png`,
      siteName: OUTSIDE,
      favicon: `${base}/ico.png`,
    });
  });

  it("refuses a redirect into an address it may not reach, without touching it", async () => {
    await expect(fetchPage(`${base}/to-inside`, limits)).rejects.toBeInstanceOf(PreviewRefused);
    expect(insideHits).toBe(0);
  });

  it.each([
    ["an endless redirect", "/loop"],
    ["a page that never answers", "/slow"],
    ["an answer that is not a page", "/json"],
    ["a missing page", "/nothing"],
  ])("gives up on %s", async (_case, path) => {
    await expect(fetchPage(`${base}${path}`, limits)).rejects.toBeInstanceOf(PreviewUnavailable);
  });

  it("stops reading a page at its byte limit", async () => {
    const page = await fetchPage(`${base}/huge`, limits);
    expect(page.html.length).toBeLessThanOrEqual(limits.maxBytes);
    expect(readPreview(page.html, page.url).title).toBe("Grande");
  });
});

describe("public addresses", () => {
  it.each([
    ["93.184.215.14", true],
    ["2606:2800:21f:cb07:6820:80da:af6b:8b2c", true],
    ["127.0.0.1", false],
    ["10.1.2.3", false],
    ["172.31.255.255", false],
    ["172.32.0.1", true],
    ["100.64.0.1", false],
    ["169.254.169.254", false],
    ["0.0.0.0", false],
    ["255.255.255.255", false],
    ["::1", false],
    ["::", false],
    ["fd00::1", false],
    ["fe80::1", false],
    ["::ffff:10.0.0.1", false],
    // each IPv6 form that wraps loopback, private or link-local IPv4
    ["::127.0.0.1", false],
    ["::a00:1", false],
    ["::a9fe:a9fe", false],
    ["::ffff:0:192.168.1.1", false],
    ["64:ff9b::a00:1", false],
    ["64:ff9b::7f00:1", false],
    ["2002:7f00:1::1", false],
    ["2002:c0a8:101::1", false],
    ["2002:a9fe:a9fe::1", false],
    ["not-an-ip", false],
  ])("%s → %s", (address, expected) => {
    expect(isPublicAddress(address)).toBe(expected);
  });
});
