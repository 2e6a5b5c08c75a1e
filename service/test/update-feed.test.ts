import { execFileSync } from "node:child_process";
import { createHash, createPublicKey, verify } from "node:crypto";
import fs from "node:fs";
import https from "node:https";
import os from "node:os";
import path from "node:path";
import { describe, expect, it } from "vitest";
import { startTestServer, useTestServer } from "./support.js";

const t = useTestServer();

/** Checks a minisign signature the way the shell does: key id, the prehashed data and the trusted comment. */
function minisignVerifies(pubkey: string, signature: string, data: Buffer): { ok: boolean; comment: string } {
  const keyLine = Buffer.from(pubkey, "base64").toString().split("\n")[1]!;
  const key = Buffer.from(keyLine, "base64");
  const publicKey = createPublicKey({ key: Buffer.concat([Buffer.from("302a300506032b6570032100", "hex"), key.subarray(10)]), format: "der", type: "spki" });
  const [, sigLine, trustedLine, globalLine] = Buffer.from(signature, "base64").toString().split("\n");
  const sig = Buffer.from(sigLine!, "base64");
  const comment = trustedLine!.replace("trusted comment: ", "");
  const sameKey = sig.subarray(2, 10).equals(key.subarray(2, 10));
  const digest = createHash("blake2b512").update(data).digest();
  const ok =
    sameKey &&
    sig.subarray(0, 2).toString() === "ED" &&
    verify(null, digest, publicKey, sig.subarray(10)) &&
    verify(null, Buffer.concat([sig.subarray(10), Buffer.from(comment)]), publicKey, Buffer.from(globalLine!, "base64"));
  return { ok, comment };
}

describe("the update feed", () => {
  it("offers the newest published release above the caller's version for its platform, signed by the test key", async () => {
    const { pubkey } = (await t.call("GET", "/api/__test/update-feed")).body as { pubkey: string };
    const offer = await t.call<any>("GET", "/api/desktop/updates/windows-x86_64/1.0.9", { headers: { "X-Vorn-Install-Id": "0b7d7c0e-3f1a-4b2c-8d9e-1f2a3b4c5d6e" } });
    expect(offer.status).toBe(200);
    expect(offer.body).toMatchObject({ version: "1.0.47", url: expect.stringContaining("/api/desktop/packages/") });
    const bytes = Buffer.from(await (await fetch(offer.body.url)).arrayBuffer());
    const checked = minisignVerifies(pubkey, offer.body.signature, bytes);
    expect(checked.ok).toBe(true);
    expect(checked.comment).toContain("version:1.0.47");
  });

  it.each([
    ["nothing newer", "/api/desktop/updates/windows-x86_64/1.0.47", 204],
    ["no build for the platform", "/api/desktop/updates/linux-x86_64/1.0.0", 204],
    ["a platform that is no platform", "/api/desktop/updates/..%2Fetc/1.0.0", 404],
    ["a version that is no version", "/api/desktop/updates/windows-x86_64/latest", 404],
  ])("answers %s", async (_name, path, status) => {
    expect((await t.call("GET", path)).status).toBe(status);
  });

  it("a tampered feed's signature no longer verifies", async () => {
    const { pubkey } = (await t.call("GET", "/api/__test/update-feed")).body as { pubkey: string };
    await t.call("POST", "/api/__test/update-feed", { body: { tamper: true } });
    try {
      const offer = await t.call<any>("GET", "/api/desktop/updates/windows-x86_64/1.0.9");
      const bytes = Buffer.from(await (await fetch(offer.body.url)).arrayBuffer());
      expect(minisignVerifies(pubkey, offer.body.signature, bytes).ok).toBe(false);
    } finally {
      await t.call("POST", "/api/__test/update-feed", { body: { tamper: false } });
    }
  });

  it("the release list says which versions are critical, keyed by platform", async () => {
    const latest = (await t.call<any>("GET", "/api/releases/latest")).body;
    expect(latest["windows-x86_64"]).toMatchObject({ version: "1.0.47", is_critical: false });
  });
});

describe("the update feed over HTTPS with a key of the test's own", () => {
  it("answers over HTTPS with the given certificate and signs with the given key, the same public key each start", async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-update-tls-"));
    const file = (name: string) => path.join(dir, name);
    // a self-signed certificate for the loopback address and an Ed25519 signing key, as a shell test makes them
    execFileSync("openssl", ["req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
      "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", file("tls.key"), "-out", file("tls.crt")], { stdio: "ignore" });
    execFileSync("openssl", ["genpkey", "-algorithm", "ed25519", "-out", file("signing.pem")], { stdio: "ignore" });
    const ca = fs.readFileSync(file("tls.crt"));
    const get = (url: string) =>
      new Promise<{ status: number; body: Buffer }>((resolve, reject) => {
        https.get(url, { ca }, (answer) => {
          const parts: Buffer[] = [];
          answer.on("data", (part: Buffer) => parts.push(part));
          answer.on("end", () => resolve({ status: answer.statusCode ?? 0, body: Buffer.concat(parts) }));
        }).on("error", reject);
      });
    const keys: string[] = [];
    try {
      for (let start = 0; start < 2; start++) {
        const server = await startTestServer({ tls: { certFile: file("tls.crt"), keyFile: file("tls.key") }, updateSigningKeyFile: file("signing.pem") });
        try {
          expect(server.url).toMatch(/^https:\/\/127\.0\.0\.1:\d+$/);
          const { pubkey } = JSON.parse((await get(`${server.url}/api/__test/update-feed`)).body.toString()) as { pubkey: string };
          keys.push(pubkey);
          const offer = JSON.parse((await get(`${server.url}/api/desktop/updates/windows-x86_64/1.0.9`)).body.toString());
          // the package is served from the same HTTPS origin
          expect(offer.url.startsWith(`${server.url}/api/desktop/packages/`)).toBe(true);
          const bytes = (await get(offer.url)).body;
          expect(minisignVerifies(pubkey, offer.signature, bytes).ok).toBe(true);
          // a client that does not trust the certificate is refused
          await expect(fetch(`${server.url}/api/__test/update-feed`)).rejects.toThrow();
        } finally {
          await server.stop();
        }
      }
      expect(keys[1]).toBe(keys[0]);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});
