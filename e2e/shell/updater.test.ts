// The shell's self-update against the stand-in's feed over HTTPS, under Xvfb.
// The test makes its own certificate and signing key with openssl, starts a
// stand-in that answers over HTTPS with them, and builds a shell whose update
// endpoint, public key and only trusted authority are those: the product's
// own build trusts the system's authorities and the compiled-in key alone.
// A package with a bad signature ends in nothing installed; a release shows
// the sidebar's pill and installs on its click; a critical one installs and
// restarts by itself.
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import https from "node:https";
import os from "node:os";
import path from "node:path";
import { expect, test } from "@playwright/test";
import { staffSignIn } from "../back-office/staff-session.js";
import {
  closeShellWindow,
  makeShellHome,
  openShellWindow,
  requireShell,
  root,
  shellBinary,
  shellLog,
  startShell,
  type ShellWindow,
} from "../desktop-bridge/shell-harness.js";
import { callStandIn, signInDemo, standInBase } from "../support/demo-session.js";
import { startStandIn, type StandIn } from "../support/service.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const OFFERED = "1.0.48";
const PACKAGE = `#!/bin/sh\necho "Vorn ${OFFERED}"\n`;

// Building the test's shell and starting its windows take long on a busy machine; nothing here measures speed.
test.describe.configure({ mode: "serial", timeout: 240_000 });
requireShell(shellBinary, { automation: true });

let dir: string;
let feed: StandIn;
let built: string;
let ca: Buffer;
const opened: Partial<ShellWindow> = {};

function run(program: string, args: string[]): Promise<void> {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { cwd: root, stdio: ["ignore", "ignore", "pipe"] });
    let err = "";
    child.stderr.on("data", (chunk: Buffer) => (err += chunk.toString()));
    child.once("error", reject);
    child.once("exit", (code) => (code === 0 ? resolve() : reject(new Error(`${program} ${args.join(" ")} ended with ${code}:\n${err.slice(-4000)}`))));
  });
}

/** A call to the feed's stand-in, trusting the test's certificate only. */
function feedCall(method: string, route: string, options: { token?: string; body?: unknown } = {}): Promise<{ status: number; body: any }> {
  return new Promise((resolve, reject) => {
    const request = https.request(
      `${feed.baseUrl}${route}`,
      { method, ca, headers: { "Content-Type": "application/json", ...(options.token ? { Authorization: `Bearer ${options.token}` } : {}) } },
      (answer) => {
        let text = "";
        answer.on("data", (chunk: Buffer) => (text += chunk.toString()));
        answer.on("end", () => resolve({ status: answer.statusCode ?? 0, body: text ? JSON.parse(text) : null }));
      },
    );
    request.once("error", reject);
    request.end(options.body === undefined ? undefined : JSON.stringify(options.body));
  });
}

/** Publishes the seed's draft of the offered version on both stand-ins: the feed's, and the window's, whose list says whether it is critical. */
async function publishOffered(critical: boolean) {
  const staff = await staffSignIn();
  const list = await callStandIn("GET", "/api/admin/releases?per_page=500", { token: staff.token });
  const release = list.body.data.find((r: { version: string }) => r.version === OFFERED);
  const change = release.status === "draft" ? { status: "published", is_critical: critical } : { is_critical: critical };
  expect((await callStandIn("PATCH", `/api/admin/releases/${release.id}`, { token: staff.token, body: change })).status).toBe(200);

  const feedStaff = (await feedCall("POST", "/api/admin/auth/login", { body: { email: "owner@demo.vorn.test", password: "Demo1234" } })).body.token as string;
  const feedRelease = (await feedCall("GET", "/api/admin/releases?per_page=500", { token: feedStaff })).body.data.find((r: { version: string }) => r.version === OFFERED);
  if (feedRelease.status === "draft") {
    expect((await feedCall("PATCH", `/api/admin/releases/${feedRelease.id}`, { token: feedStaff, body: { status: "published" } })).status).toBe(200);
  }
}

test.beforeAll(async () => {
  test.setTimeout(600_000);
  dir = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-e2e-updater-"));
  const file = (name: string) => path.join(dir, name);
  // made at the start: a certificate for the loopback address, its key, and the packages' signing key
  execFileSync("openssl", ["req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", file("tls.key"), "-out", file("tls.crt")], { stdio: "ignore" });
  execFileSync("openssl", ["genpkey", "-algorithm", "ed25519", "-out", file("signing.pem")], { stdio: "ignore" });
  ca = fs.readFileSync(file("tls.crt"));
  feed = await startStandIn({ args: ["--tls-cert", file("tls.crt"), "--tls-key", file("tls.key"), "--update-signing-key", file("signing.pem")] });
  const { pubkey } = (await feedCall("GET", "/api/__test/update-feed")).body as { pubkey: string };

  // The test's shell: the same sources, the feed's address, key and certificate compiled in.
  // Its build folder stays between runs, so a later run compiles only what the settings change.
  const build = path.join(root, "build-update-test");
  await run("cmake", ["-S", root, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo", `-DVORN_PAGE_DIST=${path.join(root, "page", "dist")}`,
    `-DVORN_UPDATE_HOST=${new URL(feed.baseUrl).host}`, `-DVORN_UPDATE_PUBKEY=${pubkey}`, `-DVORN_UPDATE_CA_FILE=${file("tls.crt")}`]);
  await run("cmake", ["--build", build, "--target", "vorn"]);
  built = path.join(build, "vorn");
});

test.afterEach(async () => {
  await closeShellWindow(opened);
  delete opened.shell;
  delete opened.home;
});

test.afterAll(async () => {
  await feed?.stop();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

/** A copy of the test's shell of its own: installing replaces the running program's file. */
function freshShell(name: string): string {
  const copy = path.join(dir, name, "vorn");
  fs.mkdirSync(path.dirname(copy), { recursive: true });
  fs.copyFileSync(built, copy);
  fs.chmodSync(copy, 0o755);
  return copy;
}

async function signedInWindow(binary: string) {
  const { shell, home } = await openShellWindow(opened, { binary });
  const owner = await signInDemo("owner@demo.vorn.test");
  await shell.execute(`localStorage.setItem("token", arguments[0]); localStorage.setItem("user", arguments[1]); location.assign(arguments[2]);`, [
    owner.token,
    JSON.stringify(owner.user),
    `/c/${DEMO}`,
  ]);
  return { shell, home };
}

const installed = (binary: string) => fs.readFileSync(binary, "utf8").startsWith("#!/bin/sh");

test("a package whose signature does not verify is refused and nothing is installed", async () => {
  expect((await fetch(`${standInBase()}/api/__test/reset`, { method: "POST" })).ok).toBe(true);
  await publishOffered(false);
  expect((await feedCall("POST", "/api/__test/update-feed", { body: { tamper: true } })).status).toBe(200);
  const binary = freshShell("tampered");
  const { shell, home } = await signedInWindow(binary);
  await shell.waitFor(async () => /signature refused/.test(shellLog(home)), "the refused signature in the shell's log", 60_000);
  expect(await shell.execute<boolean>(`return !!document.querySelector('[data-slot="update-pill"]')`)).toBe(false);
  expect(installed(binary)).toBe(false);
  expect((await feedCall("POST", "/api/__test/update-feed", { body: { tamper: false } })).status).toBe(200);
});

test("a release shows the sidebar's pill and installs on its click", async () => {
  const binary = freshShell("on-click");
  const { shell } = await signedInWindow(binary);
  await shell.waitFor(
    () => shell.execute<boolean>(`return document.querySelector('[data-slot="update-pill"]')?.textContent.includes(arguments[0] + "Clique para instalar")`, [`Atualização ${OFFERED}`]),
    "the update pill",
    90_000,
  );
  expect(installed(binary)).toBe(false);
  // the click installs and restarts the program at once, which may end the driver's
  // session before it answers the click: the program's file says whether it worked
  await shell.click('[data-slot="update-pill"]').catch(() => undefined);
  await shell.waitFor(async () => installed(binary), "the package in place of the program", 60_000);
  expect(fs.readFileSync(binary, "utf8")).toBe(PACKAGE);
});

test("a critical release installs and restarts without a click", async () => {
  await publishOffered(true);
  const binary = freshShell("critical");
  // Signed out is enough, and the window is not waited for: the sign-in page's
  // first check installs and restarts at once, which may end the driver's
  // session before the page has drawn.
  const home = makeShellHome();
  home.env.GIO_USE_NETWORK_MONITOR = "base";
  opened.home = home;
  opened.shell = await startShell(home, binary);
  await expect.poll(() => installed(binary), { timeout: 90_000 }).toBe(true);
  expect(fs.readFileSync(binary, "utf8")).toBe(PACKAGE);
});
