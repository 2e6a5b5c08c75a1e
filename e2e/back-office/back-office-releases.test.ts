// Desktop releases in the back office, in Chromium against the stand-in.
import { expect as baseExpect, test } from "@playwright/test";
import { callStandIn, standInBase } from "../support/demo-session.js";
import { staffSignIn, useStaffSession } from "./staff-session.js";

test.setTimeout(60_000);
const expect = baseExpect.configure({ timeout: 15_000 });

test.beforeEach(async ({ request }) => {
  await request.post(`${standInBase()}/api/__test/reset`);
});

for (const theme of ["light", "dark"] as const) {
  test(`the newest version per build and the list, newest first (${theme})`, async ({ page }) => {
    await useStaffSession(page, { theme });
    await page.goto("/admin/releases");
    const cards = page.locator('[data-slot="latest-release-card"]');
    await expect(cards).toHaveCount(4);
    await expect(cards.nth(0)).toContainText("Windows");
    await expect(cards.nth(0).locator('[data-slot="latest-version"]')).toHaveText("1.0.47");
    await expect(cards.nth(3)).toContainText("Linux");
    await expect(cards.nth(3)).toContainText("Sem versão publicada");
    await expect(cards.nth(3).getByRole("button", { name: "Baixar" })).toHaveCount(0);
    const versions = page.locator('[data-slot="release-row"]');
    await expect(versions).toHaveCount(7);
    expect(await versions.evaluateAll((rows) => rows.map((row) => row.getAttribute("data-version")))).toEqual(["1.0.49", "1.0.48", "1.0.47", "1.0.20", "1.0.10", "1.0.9", "1.0.8"]);
    await expect(page.locator('[data-slot="releases-footer"]')).toContainText("7 releases");
    // only the newer draft with files can be published
    await expect(page.locator('[data-version="1.0.48"]').getByRole("button", { name: "Publicar" })).toBeVisible();
    await expect(page.locator('[data-version="1.0.20"]').getByRole("button", { name: "Publicar" })).toHaveCount(0);
    await expect(page.locator('[data-version="1.0.49"]')).toContainText("Sem assets");
    await expect(page.locator('[data-version="1.0.8"]').getByRole("button", { name: "Marcar crítica" })).toBeVisible();
    await expect(page.locator('[data-version="1.0.10"]').getByRole("button", { name: "Remover crítica" })).toBeVisible();
    await page.screenshot({ path: `test-results/back-office-releases-${theme}.png`, fullPage: true });
  });
}

test("publishing 1.0.48 as critical: the dialog closes on success, the card says 'Crítica', and the public check agrees", async ({ page }) => {
  await useStaffSession(page);
  await page.goto("/admin/releases");
  const row = page.locator('[data-version="1.0.48"]');
  await row.getByRole("button", { name: "Download" }).click();
  const assets = page.locator('[data-slot="release-asset"]');
  await expect(assets.first()).toContainText("macOS (Apple Silicon)");
  await expect(assets.first()).toContainText("50.0 MB");
  await page.keyboard.press("Escape");

  await row.getByRole("button", { name: "Publicar" }).click();
  await page.getByRole("menuitem", { name: "Publicar como crítica" }).click();
  const dialog = page.locator('[data-slot="release-confirm"]');
  await expect(dialog).toContainText("Publicar versão 1.0.48 como crítica?");
  await page.screenshot({ path: "test-results/back-office-release-confirm.png" });
  const sent = page.waitForRequest((r) => r.method() === "PATCH" && r.url().includes("/api/admin/releases/"));
  await dialog.getByRole("button", { name: "Confirmar e publicar crítica" }).click();
  expect((await sent).postDataJSON()).toEqual({ status: "published", is_critical: true });
  await expect(dialog).toHaveCount(0);
  const windows = page.locator('[data-slot="latest-release-card"][data-target="windows-x86_64"]');
  await expect(windows.locator('[data-slot="latest-version"]')).toHaveText("1.0.48");
  await expect(windows).toContainText("Crítica");
  const latest = await callStandIn("GET", "/api/releases/latest");
  expect(latest.body["windows-x86_64"]).toMatchObject({ version: "1.0.48", is_critical: true });
});

test("a refused change leaves the dialog open; a direct publication of 1.0.20 is refused by the service", async ({ page }) => {
  const staff = await staffSignIn();
  const list = await callStandIn("GET", "/api/admin/releases?per_page=500", { token: staff.token });
  const draft = list.body.data.find((r: { version: string }) => r.version === "1.0.20");
  const direct = await callStandIn("PATCH", `/api/admin/releases/${draft.id}`, { token: staff.token, body: { status: "published" } });
  expect(direct.status).toBe(422);

  await useStaffSession(page);
  await page.route("**/api/admin/releases/*", (route) => (route.request().method() === "PATCH" ? route.fulfill({ status: 500, json: { message: "x" } }) : route.fallback()));
  await page.goto("/admin/releases");
  await page.locator('[data-version="1.0.47"]').getByRole("button", { name: "Marcar crítica" }).click();
  const dialog = page.locator('[data-slot="release-confirm"]');
  const failed = page.waitForResponse((r) => r.request().method() === "PATCH");
  await dialog.getByRole("button", { name: "Confirmar e marcar crítica" }).click();
  expect((await failed).status()).toBe(500);
  await expect(dialog.getByRole("button", { name: "Confirmar e marcar crítica" })).toBeEnabled();
  await expect(dialog).toBeVisible();
  await dialog.getByRole("button", { name: "Cancelar" }).click();
  await expect(dialog).toHaveCount(0);
});

test("the list is asked again every 10 s while the tab is shown, and not while it is hidden", async ({ page }) => {
  await page.clock.install();
  await useStaffSession(page);
  let reads = 0;
  page.on("request", (r) => new URL(r.url()).pathname === "/api/admin/releases" && reads++);
  await page.goto("/admin/releases");
  await expect(page.locator('[data-slot="release-row"]')).toHaveCount(7);
  expect(reads).toBe(1);
  await page.clock.runFor(10_000);
  await expect.poll(() => reads).toBe(2);
  await expect(page.locator('[data-slot="releases-footer"]')).not.toContainText("atualizando");

  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await page.clock.runFor(35_000);
  // a read the page would send goes out at once; give it a turn of the network
  await page.evaluate(() => fetch("/api/health").then((r) => r.status));
  expect(reads).toBe(2);

  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "visible" });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await expect.poll(() => reads).toBe(3);
});
