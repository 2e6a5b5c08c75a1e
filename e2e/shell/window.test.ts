// The shell executable on its own: copied alone into an empty folder it still
// opens its one window on the page compiled into it, serves the page's routes
// from inside itself and lets the page reach the stand-in service.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { expect, test } from "@playwright/test";
import { makeShellHome, pageRendered, requireShell, shellBinary, type ShellHome } from "../desktop-bridge/shell-harness.js";
import { WebDriverSession } from "../desktop-bridge/webdriver.js";
import { SHELL_STAND_IN_URL as STAND_IN_URL } from "../support/stand-in-url.js";

// The window and the web process start slowly on a busy machine; nothing here measures speed.
test.describe.configure({ mode: "serial", timeout: 120_000 });
requireShell(shellBinary, { automation: true });

let home: ShellHome;
let lonelyFolder: string;
let shell: WebDriverSession;

test.beforeAll(async () => {
  test.setTimeout(120_000);
  home = makeShellHome();
  lonelyFolder = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-alone-"));
  const binary = path.join(lonelyFolder, "vorn");
  fs.copyFileSync(shellBinary, binary);
  fs.chmodSync(binary, 0o755);
  shell = await WebDriverSession.start({ binary, env: home.env });
  await pageRendered(shell, 60_000);
});

test.afterAll(async () => {
  await shell?.close();
  home?.remove();
  if (lonelyFolder) fs.rmSync(lonelyFolder, { recursive: true, force: true });
});

test("one window titled VORN, 1080 x 720, showing the embedded page", async ({}, testInfo) => {
  const ids = execFileSync("xdotool", ["search", "--onlyvisible", "--name", "^VORN$"], { encoding: "utf8" }).trim().split("\n");
  expect(ids).toHaveLength(1);
  const geometry = execFileSync("xdotool", ["getwindowgeometry", "--shell", ids[0]!], { encoding: "utf8" });
  expect(geometry).toContain("WIDTH=1080");
  expect(geometry).toContain("HEIGHT=720");

  expect(await shell.url()).toMatch(/^app:\/\/localhost\//);
  const page = await shell.execute<{ shell: boolean; secure: boolean; label: string; title: string }>(
    "return { shell: window.isVornShell === true, secure: isSecureContext, label: window.__VORN_IPC__.metadata.windowLabel, title: document.title }",
  );
  expect(page).toEqual({ shell: true, secure: true, label: "main", title: "Vorn" });

  const shot = testInfo.outputPath("shell-window.png");
  execFileSync("import", ["-window", ids[0]!, shot]);
  await testInfo.attach("shell window", { path: shot, contentType: "image/png" });
});

test("routes and missing files are answered with the document, other hosts with 404", async () => {
  const answers = await shell.executeAsync<{ route: string; missing: string; index: string; foreign: number | string }>(`
    const done = arguments[arguments.length - 1];
    const text = (url) => fetch(url).then((r) => r.text());
    Promise.all([
      text("/c/123/e/4/k"),
      text("/assets/missing.js"),
      text("/index.html"),
      fetch("app://elsewhere/index.html").then((r) => r.status, (e) => String(e)),
    ]).then(([route, missing, index, foreign]) => done({ route, missing, index, foreign }),
            (e) => done({ route: String(e), missing: "", index: "", foreign: 0 }));
  `);
  expect(answers.index).toContain('<div id="root">');
  expect(answers.route).toBe(answers.index);
  expect(answers.missing).toBe(answers.index);
  expect(answers.foreign).not.toBe(200);
});

test("the command channel answers and refuses ungranted service keys", async () => {
  const results = await shell.executeAsync<unknown[]>(`
    const done = arguments[arguments.length - 1];
    const settle = (p) => p.then((value) => ({ ok: true, value }), (error) => ({ ok: false, error: String(error) }));
    Promise.all([
      settle(window.__VORN_IPC__.invoke("plugin:deep-link|get_current")),
      settle(window.__VORN_IPC__.invoke("plugin:window|show", { label: "main" })),
      settle(window.__VORN_IPC__.invoke("no_such_command")),
    ]).then(done);
  `);
  expect(results).toEqual([
    { ok: true, value: null },
    { ok: false, error: "Command plugin:window|show not allowed by ACL" },
    { ok: false, error: "Command no_such_command not found" },
  ]);
});

test("the page at app://localhost reaches the stand-in service", async () => {
  const status = await shell.executeAsync<number | string>(
    `const done = arguments[arguments.length - 1];
     fetch(${JSON.stringify(`${STAND_IN_URL}/api/health`)}).then((r) => done(r.status), (e) => done(String(e)));`,
  );
  expect(status).toBe(200);
});

test("a script injected through data is refused by the document's policy", async () => {
  const outcome = await shell.executeAsync<{ directive: string; ran: boolean; handlerRan: boolean }>(`
    const done = arguments[arguments.length - 1];
    let violations = 0;
    const seen = [];
    document.addEventListener("securitypolicyviolation", (event) => {
      seen.push(event.violatedDirective);
      // Both injections below report: the inline script and the inline handler.
      if (++violations === 2) {
        done({ directive: seen[0], ran: window.__injected === true, handlerRan: window.__handler === true });
      }
    });
    const script = document.createElement("script");
    script.textContent = "window.__injected = true; window.__VORN_IPC__.invoke('plugin:shell|open', { path: 'https://example.com/x' });";
    document.body.appendChild(script);
    const holder = document.createElement("div");
    holder.innerHTML = '<img src="data:," onerror="window.__handler = true">';
    document.body.appendChild(holder);
  `);
  expect(outcome.directive).toMatch(/^script-src/);
  expect(outcome.ran).toBe(false);
  expect(outcome.handlerRan).toBe(false);
});

test("the document carries a policy limited to the page and the service", async () => {
  const policy = await shell.executeAsync<string>(
    `const done = arguments[arguments.length - 1];
     fetch("app://localhost/").then((r) => r.headers.get("content-security-policy"), (e) => String(e)).then(done);`,
  );
  expect(policy).toMatch(/^script-src 'self' /);
  expect(policy).toContain("object-src 'none'");
  expect(policy).toContain(`connect-src 'self' ${STAND_IN_URL}`);
});
