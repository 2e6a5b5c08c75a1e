// The back office's sign-in, guard and frame in Chromium against the stand-in.
import { expect as baseExpect, test } from "@playwright/test";
import { signInDemo, standInBase } from "../support/demo-session.js";
import { useStaffSession } from "./staff-session.js";

test.setTimeout(60_000);
const expect = baseExpect.configure({ timeout: 15_000 });

test.beforeEach(async ({ request }) => {
  await request.post(`${standInBase()}/api/__test/reset`);
});

test("a guarded address goes to the sign-in and back, query included; after 'Sair' a sign-in lands on the releases", async ({ page }) => {
  await page.goto("/admin/releases?x=1");
  await expect(page).toHaveURL(/\/admin\/login$/);
  await expect(page.locator("html")).toHaveClass(/force-light/);
  await expect(page.locator("#admin-email")).toBeFocused();
  await page.screenshot({ path: "test-results/back-office-login.png" });

  await page.locator("#admin-email").fill("  owner@demo.vorn.test  ");
  await page.locator("#admin-password").fill("errada");
  await page.getByRole("button", { name: "Entrar no painel" }).click();
  await expect(page.getByRole("alert")).toHaveText("Credenciais inválidas.");
  // the fields keep what was typed (an e-mail field drops the outer blanks itself)
  await expect(page.locator("#admin-email")).toHaveValue("owner@demo.vorn.test");
  await expect(page.locator("#admin-password")).toHaveValue("errada");
  await page.screenshot({ path: "test-results/back-office-login-refused.png" });

  const sent = page.waitForRequest((r) => r.url().endsWith("/api/admin/auth/login"));
  await page.locator("#admin-password").fill("Demo1234");
  await page.getByRole("button", { name: "Entrar no painel" }).click();
  expect((await sent).postDataJSON()).toEqual({ email: "owner@demo.vorn.test", password: "Demo1234" });
  await expect(page).toHaveURL(/\/admin\/releases\?x=1$/);
  await expect(page.locator('[data-slot="latest-releases"]')).toBeVisible();

  await page.getByRole("button", { name: "Conta" }).click();
  await page.getByRole("menuitem", { name: "Sair" }).click();
  await expect(page).toHaveURL(/\/admin\/login$/);
  expect(await page.evaluate(() => [localStorage.getItem("vorn_admin_token"), localStorage.getItem("vorn_admin_token_expires_at")])).toEqual([null, null]);
  await page.locator("#admin-email").fill("owner@demo.vorn.test");
  await page.locator("#admin-password").fill("Demo1234");
  await page.getByRole("button", { name: "Entrar no painel" }).click();
  await expect(page).toHaveURL(/\/admin\/releases$/);
});

test("a non-staff account is refused with the service's message", async ({ page }) => {
  await page.goto("/admin/login");
  await page.locator("#admin-email").fill("manager@demo.vorn.test");
  await page.locator("#admin-password").fill("Demo1234");
  await page.getByRole("button", { name: "Entrar no painel" }).click();
  await expect(page.getByRole("alert")).toHaveText("Acesso restrito a administradores.");
  await expect(page).toHaveURL(/\/admin\/login$/);
});

test("a product token stored as the staff token draws a 401 and the sign-in page", async ({ page }) => {
  const product = await signInDemo("owner@demo.vorn.test");
  await page.addInitScript((token) => {
    if (sessionStorage.getItem("e2e:seeded")) return;
    sessionStorage.setItem("e2e:seeded", "1");
    localStorage.setItem("vorn_admin_token", token);
  }, product.token);
  const me = page.waitForResponse((r) => r.url().endsWith("/api/admin/auth/me"));
  await page.goto("/admin/dashboard");
  expect((await me).status()).toBe(401);
  await expect(page).toHaveURL(/\/admin\/login$/);
  expect(await page.evaluate(() => localStorage.getItem("vorn_admin_token"))).toBeNull();
});

test("the navigation marks the group and the child; an unknown address is the not-found page", async ({ page }) => {
  await useStaffSession(page);
  await page.goto("/admin/clientes/follow-up");
  const sidebar = page.locator('[data-slot="admin-sidebar"]');
  await expect(sidebar.locator('[data-active="true"]')).toHaveText(["Clientes", "Follow-up"]);
  await page.screenshot({ path: "test-results/back-office-frame.png" });
  await page.goto("/admin/models/catalog/12");
  await expect(sidebar.locator('[data-active="true"]')).toHaveText(["Modelos", "Catálogo"]);
  await page.goto("/admin");
  await expect(page).toHaveURL(/\/admin\/dashboard$/);
  await page.goto("/admin/clientes");
  await expect(page).toHaveURL(/\/admin\/clientes\/todos$/);
  await page.goto("/admin/nao-existe");
  await expect(page.locator('[data-slot="not-found"]')).toBeVisible();
  await expect(sidebar).toHaveCount(0);
});

test("the template pages work on the staff session alone", async ({ page }) => {
  await useStaffSession(page);
  await page.goto("/admin/models");
  await expect(page).toHaveURL(/\/admin\/models\/categories$/);
  await expect(page.locator('[data-slot="admin-model-categories"] [data-slot="category-row"]')).toHaveCount(8);
  expect(await page.evaluate(() => localStorage.getItem("token"))).toBeNull();
});
