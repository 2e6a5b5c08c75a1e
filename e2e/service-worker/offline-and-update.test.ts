import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { expect, test } from "@playwright/test";
import { startStandIn, type StandIn } from "../support/service";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";

// A copy of the build served by a stand-in of its own, so the test can deploy a "new build" into it.
let dist: string;
let standIn: StandIn;
test.beforeAll(async () => {
  dist = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-e2e-dist-"));
  fs.cpSync(path.join(root, "page", "dist"), dist, { recursive: true });
  standIn = await startStandIn({ pageDist: dist });
});
test.afterAll(async () => {
  await standIn?.stop();
  fs.rmSync(dist, { recursive: true, force: true });
});

/** A new deployment: the host document changes, and with it its revision in the worker's precache list. */
function deployNewBuild() {
  const indexPath = path.join(dist, "index.html");
  fs.writeFileSync(indexPath, `${fs.readFileSync(indexPath, "utf8")}\n<!-- build ${Date.now()} -->\n`);
  const swPath = path.join(dist, "sw.js");
  const sw = fs.readFileSync(swPath, "utf8").replace(/(url:"index\.html",revision:")[0-9a-f]+"/, `$1${"f".repeat(32)}"`);
  fs.writeFileSync(swPath, sw);
}

test("the installed page loads offline, and a new build is offered once", async ({ page, context }) => {
  test.setTimeout(120_000);
  await page.goto(`${standIn.baseUrl}/login`);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  // The worker controls the page from its next load.
  await page.reload();
  await expect.poll(() => page.evaluate(() => navigator.serviceWorker.controller !== null)).toBe(true);

  await context.setOffline(true);
  await page.goto(`${standIn.baseUrl}/c/${COMPANY}`);
  await expect(page.locator("#root")).not.toBeEmpty();
  await expect(page.getByRole("button", { name: "Entrar" })).toBeVisible();
  await page.screenshot({ path: "test-results/offline-reload.png" });
  await context.setOffline(false);

  deployNewBuild();
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r?.update()));
  const prompt = page.getByText("Nova versão disponível");
  await expect(prompt).toBeVisible();
  await expect(prompt).toHaveCount(1);
  await page.screenshot({ path: "test-results/update-toast.png" });

  await page.evaluate(() => ((window as unknown as { __beforeUpdate: boolean }).__beforeUpdate = true));
  const reloaded = page.waitForEvent("load");
  await page.getByRole("button", { name: "Atualizar" }).click();
  // The waiting worker takes over and the tab reloads under it.
  await reloaded;
  expect(await page.evaluate(() => (window as unknown as { __beforeUpdate?: boolean }).__beforeUpdate ?? false)).toBe(false);
  await expect(page.getByText("Nova versão disponível")).toHaveCount(0);
});

test("a navigation under /api/ is not answered from the precache", async ({ page }) => {
  await page.goto(`${standIn.baseUrl}/login`);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.reload();
  const answer = await page.goto(`${standIn.baseUrl}/api/health`);
  expect(answer?.headers()["content-type"]).toContain("application/json");
});
