// The page inside the real shell window: it knows it runs in the shell, sends
// outside links to the system opener, saves downloads into the chosen folder
// only, and follows a deep link handed over by a second launch.
import fs from "node:fs";
import path from "node:path";
import { expect, test } from "@playwright/test";
import {
  chooseFolder,
  makeShellHome,
  pageBridgeScript,
  pageRendered,
  prependLink,
  secondLaunch,
  requireShell,
  shellBinary,
  startShell,
  type ShellHome,
} from "./shell-harness.js";
import type { WebDriverSession } from "./webdriver.js";

// The window and the web process start slowly on a busy machine; nothing here measures speed.
test.describe.configure({ mode: "serial", timeout: 120_000 });
requireShell(shellBinary, { automation: true });

let home: ShellHome;
let shell: WebDriverSession;
let bridgeScript: string;
let chosen: string;

test.beforeAll(async () => {
  home = makeShellHome();
  chosen = chooseFolder(home, "Chosen");
  bridgeScript = await pageBridgeScript();
  shell = await startShell(home);
  await pageRendered(shell);
  await shell.execute(bridgeScript);
});

test.afterAll(async () => {
  await shell?.close();
  home?.remove();
});

test("the page knows it runs in the shell", async () => {
  expect(await shell.url()).toMatch(/^app:\/\/localhost\//);
  expect(await shell.execute<boolean>("return window.vornBridge.isDesktop()")).toBe(true);
  expect(await shell.execute<boolean>("return window.vornBridge.hasShellBridge()")).toBe(true);
});

test("a target _blank link to an https address goes to the system opener, not a new web view", async () => {
  const before = await shell.windowHandles();
  await prependLink(shell, { id: "e2e-outside", href: "https://example.com/from-the-shell?x=1", target: "_blank", text: "outside" });
  const pageBefore = await shell.url();
  await shell.click("#e2e-outside");
  const opened = await shell.waitFor(
    async () => home.opened().find((line) => line.includes("example.com/from-the-shell")),
    "the system opener",
  );
  expect(opened).toBe("https://example.com/from-the-shell?x=1");
  expect(await shell.windowHandles()).toEqual(before);
  expect(await shell.url()).toBe(pageBefore);
});

test("a plain outside link leaves through the page's own interceptor, not the web view", async () => {
  // Without target _blank only the page can route this click to the opener;
  // left alone, the web view would navigate and the shell's guard would refuse it.
  await prependLink(shell, { id: "e2e-plain", href: "https://example.com/plain-link", text: "plain" });
  const pageBefore = await shell.url();
  await shell.click("#e2e-plain");
  await shell.waitFor(async () => home.opened().includes("https://example.com/plain-link"), "the system opener");
  expect(await shell.url()).toBe(pageBefore);
});

test("downloads land in the chosen folder with the counter, and never outside it", async () => {
  const folder = chosen;
  const data = `data:application/pdf;base64,${Buffer.from("%PDF-1.7 e2e").toString("base64")}`;
  const paths = await shell.executeAsync<string[] | { error: string }>(
    `const [folder, url, done] = arguments;
     const b = window.vornBridge;
     (async () => {
       await b.setDownloadFolder(folder);
       const out = [];
       for (const name of ["report.pdf", "report.pdf", "a/../../escape.pdf", ".env"]) {
         try { out.push((await b.downloadFile(url, name)).path); } catch (e) { out.push("failed: " + e.message); }
       }
       return out;
     })().then(done, (e) => done({ error: String(e) }));`,
    [folder, data],
  );
  expect(Array.isArray(paths) ? paths.slice(0, 3) : paths).toEqual([
    path.join(folder, "report.pdf"),
    path.join(folder, "report (1).pdf"),
    path.join(folder, "a_.._.._escape.pdf"),
  ]);
  expect(fs.readFileSync(path.join(folder, "report (1).pdf"), "utf8")).toBe("%PDF-1.7 e2e");
  // Hidden names are outside what the shell lets the page write; it fails instead.
  expect((paths as string[])[3]).toMatch(/^failed: /);
  expect(fs.readdirSync(folder).sort()).toEqual(["a_.._.._escape.pdf", "report (1).pdf", "report.pdf"]);
  expect(fs.existsSync(path.join(home.home, "escape.pdf"))).toBe(false);
  expect(fs.readdirSync(path.join(home.home, "Downloads"))).toEqual([]);
  const store = (fs.readdirSync(home.home, { recursive: true }) as string[]).find((p) => p.endsWith("vorn-app.json"));
  expect(store, "the settings store file").toBeTruthy();
  expect(JSON.parse(fs.readFileSync(path.join(home.home, store!), "utf8"))).toMatchObject({ download_folder: folder });
});

test("a vorn://app/c/<uuid> second launch navigates the open page there", async () => {
  const uuid = "7c1e4d2a-8b3f-4e6a-9d0c-2f5b8a1e3c47";
  expect(await secondLaunch(home, [`vorn://app/c/${uuid}`])).toBe(0);
  const landed = await shell.waitFor(async () => {
    const url = new URL(await shell.url());
    const at = url.pathname + url.search;
    // Signed out, the sign-in gate keeps the target as the redirect.
    return at === `/c/${uuid}` || at === `/login?redirect=${encodeURIComponent(`/c/${uuid}`)}` ? at : null;
  }, "the deep link's route");
  expect(landed).toContain(uuid);
  expect(await shell.windowHandles()).toHaveLength(1);
});
