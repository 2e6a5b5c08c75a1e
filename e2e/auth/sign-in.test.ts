// Sign-in, the gates and the landing in Chromium against the stand-in service.
import { expect as baseExpect, test, type Page } from "@playwright/test";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const INVITATION = "5e6f7a8b-9c0d-4e1f-a2b3-c4d5e6f7a8b9";
const OWNER = { email: "owner@demo.vorn.test", password: "Demo1234" };

const base = () => process.env.VORN_E2E_BASE_URL ?? "http://127.0.0.1:8787";
const pathOf = (page: Page) => {
  const url = new URL(page.url());
  return url.pathname + url.search;
};

async function signIn(page: Page, email: string, password: string) {
  await page.getByPlaceholder("Digite seu e-mail").fill(email);
  await page.getByPlaceholder("Digite sua senha").fill(password);
  await page.getByRole("button", { name: "Entrar" }).click();
}

/** On the stand-in's account page: continue as the owner's e-mail (the account of the same address), offered by a test control. */
async function chooseGoogleAccount(page: Page) {
  const added = await page.request.post(`${base()}/api/__test/idp/identities`, { data: { email: OWNER.email, name: "Olívia Dono" } });
  baseExpect(added.status()).toBe(201);
  await page.reload();
  await page.getByRole("button", { name: /owner@demo\.vorn\.test/ }).click();
}

async function expectInCompany(page: Page) {
  await expect.poll(() => pathOf(page)).toBe(`/c/${COMPANY}`);
  await expect(page.locator('[data-slot="sidebar-layout"]')).toBeVisible();
  await expect(page.locator('[data-slot="sidebar-company-name"]')).toHaveText("Demo");
}

// The machine running these may be busy; page loads get room, no assertion is about speed.
test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async ({ request }) => {
  await request.post(`${base()}/api/__test/reset`);
});

test("signed out, the root goes to the sign-in page without a return address", async ({ page }) => {
  await page.goto("/");
  await expect.poll(() => pathOf(page)).toBe("/login");
  await expect(page.getByRole("heading", { name: "Faça login na sua conta" })).toBeVisible();
});

test("signed out, a company address comes back after sign-in", async ({ page }) => {
  await page.goto(`/c/${COMPANY}/notes`);
  await expect.poll(() => pathOf(page)).toBe(`/login?redirect=%2Fc%2F${COMPANY}%2Fnotes`);
  await signIn(page, OWNER.email, OWNER.password);
  await expect.poll(() => pathOf(page)).toBe(`/c/${COMPANY}/notes`);
  await expect(page.locator('[data-slot="notes-page"]')).toBeVisible();
});

test("a demo user signs in and lands in the company frame", async ({ page }) => {
  await page.goto("/login");
  await signIn(page, OWNER.email, OWNER.password);
  await expectInCompany(page);
});

test("a wrong password is refused in place", async ({ page }) => {
  await page.goto("/login");
  await signIn(page, OWNER.email, "wrong-password");
  await expect(page.getByText("E-mail/senha incorretos!")).toBeVisible();
  expect(pathOf(page)).toBe("/login");
});

test("a return address off the site is ignored", async ({ page }) => {
  await page.goto("/login?redirect=%2F%2Fexample.com");
  const visited: string[] = [];
  page.on("framenavigated", (frame) => {
    if (frame === page.mainFrame()) visited.push(frame.url());
  });
  await signIn(page, OWNER.email, OWNER.password);
  await expectInCompany(page);
  expect(new URL(page.url()).origin).toBe(base());
  expect(visited.every((url) => new URL(url).origin === base())).toBe(true);
});

test("a share link tries the desktop program, then offers both ways", async ({ page }) => {
  await page.goto(`/open?to=%2Fc%2F${COMPANY}`);
  await expect(page.getByText("Abrindo no Vorn Desktop...")).toBeVisible();
  await expect(page.getByRole("button", { name: "Abrir no Vorn Desktop" })).toBeVisible();
  const browserWay = page.getByRole("link", { name: "Continuar no navegador →" });
  await expect(browserWay).toHaveAttribute("href", `/c/${COMPANY}`);
});

test("Google sign-in completes against the stand-in's provider", async ({ page }) => {
  await page.goto("/login");
  await page.getByRole("button", { name: "Google" }).click();
  await expect(page).toHaveURL(/\/o\/oauth2\/v2\/auth\?/);
  const authorise = new URL(page.url());
  expect(authorise.searchParams.get("code_challenge_method")).toBe("S256");
  expect(authorise.searchParams.get("redirect_uri")).toBe(`${base()}/auth/callback`);
  await chooseGoogleAccount(page);
  await expectInCompany(page);
  expect(await page.evaluate(() => sessionStorage.getItem("google_oauth_pkce"))).toBeNull();
});

test("a Google callback cannot be replayed", async ({ page }) => {
  await page.goto("/login");
  await page.getByRole("button", { name: "Google" }).click();
  await chooseGoogleAccount(page);
  await page.waitForURL(/\/auth\/callback\?/);
  const callback = page.url();
  await expectInCompany(page);
  await page.goto(callback);
  await expect(page.getByText("Sessão de login com Google expirada")).toBeVisible();
});

test("a 401 on a later call ends the session", async ({ page }) => {
  await page.goto("/login");
  await signIn(page, OWNER.email, OWNER.password);
  await expectInCompany(page);
  // From now on the service refuses the session on every call outside the sign-in paths. The
  // page is left first: a call of the running page refused before a reload would end the
  // session there, and the reload would then open a page already signed out.
  await page.goto("about:blank");
  await page.route(
    (url) => url.pathname.startsWith("/api/") && !url.pathname.includes("/auth"),
    (route) => route.fulfill({ status: 401, contentType: "application/json", body: JSON.stringify({ message: "Unauthenticated." }) }),
  );
  await page.goto(`/c/${COMPANY}`);
  await expect(page.getByText("Sessão expirada. Fazendo logout...").first()).toBeVisible();
  await expect.poll(() => pathOf(page)).toBe("/login");
  expect(await page.evaluate(() => localStorage.getItem("token"))).toBeNull();
});

/** What the session left in the browser: storage entries and rows of the local tables. */
function leftBehind(page: Page) {
  return page.evaluate(async () => {
    const open = indexedDB.open("vorn");
    const db = await new Promise<IDBDatabase>((resolve, reject) => {
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const counts = await Promise.all(
      ["queryCache", "pendingActions", "syncState", "cards", "environments"].map(
        (name) =>
          new Promise<number>((resolve) => {
            const request = db.transaction(name).objectStore(name).count();
            request.onsuccess = () => resolve(request.result);
          }),
      ),
    );
    db.close();
    return { storage: localStorage.length + sessionStorage.length, rows: counts.reduce((a, b) => a + b, 0) };
  });
}

test("sign-out leaves nothing of the session behind", async ({ page }) => {
  await page.goto("/login");
  await signIn(page, OWNER.email, OWNER.password);
  await expectInCompany(page);
  await page.getByRole("button", { name: "Sair", exact: true }).click();
  await expect.poll(() => pathOf(page)).toBe("/login");
  await expect.poll(() => leftBehind(page)).toEqual({ storage: 0, rows: 0 });
});

test("sign-out with unsent changes asks first, naming how many would be lost", async ({ page }) => {
  await page.goto("/login");
  await signIn(page, OWNER.email, OWNER.password);
  await expectInCompany(page);
  await page.evaluate(() => localStorage.setItem("vorn:debug", "1"));
  await page.reload();
  await expectInCompany(page);
  await page.waitForFunction(() => "vornDb" in window);
  // two changes whose sends never get an answer
  await page.evaluate(async () => {
    const api = (window as unknown as { vornDb: { queueApi: Record<string, (...args: unknown[]) => Promise<unknown>> } }).vornDb
      .queueApi;
    await api.registerOutboxResource({ name: "e2e-held", handler: () => new Promise(() => {}) });
    for (const n of [1, 2]) {
      await api.enqueueAction({ entity: "e2e-held", entityId: String(n), type: "update", payload: { op: "update" } });
    }
  });
  await page.getByRole("button", { name: "Sair", exact: true }).click();
  const dialog = page.getByRole("alertdialog");
  await expect(dialog).toContainText("2 alterações ainda não chegaram ao servidor e serão perdidas se você sair agora.");
  await dialog.getByRole("button", { name: "Continuar conectado" }).click();
  await expect(dialog).toBeHidden();
  await expectInCompany(page);

  await page.getByRole("button", { name: "Sair", exact: true }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Sair e descartar" }).click();
  await expect.poll(() => pathOf(page)).toBe("/login");
  await expect.poll(() => leftBehind(page)).toEqual({ storage: 0, rows: 0 });
});

test("an invitation for another address is not accepted by this account", async ({ page }) => {
  await page.goto("/login");
  await signIn(page, OWNER.email, OWNER.password);
  await expectInCompany(page);
  await page.goto(`/c/${COMPANY}?invite=${INVITATION}`);
  await expectInCompany(page);
  await expect(page.getByText(/Você entrou na empresa/)).toHaveCount(0);
});
