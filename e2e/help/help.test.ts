// The help page and the outside support chat in Chromium against the stand-in:
// the page keeps its Portuguese texts in every language, its channels link
// where they should, and the stand-in's fake chat shows the context the page
// hands it as the session and the company change; it never loads in the staff
// area, nor when its script is not the pinned one.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callAs, useDemoSession } from "../support/demo-session";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const BRANCH = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a6c";
const launcher = (page: Page) => page.locator('[data-slot="support-launcher"]');
const widgetContext = async (page: Page) => JSON.parse((await launcher(page).getAttribute("data-context")) ?? "null") as Record<string, unknown>;
const channel = (page: Page, title: string) => page.locator('[data-slot="help-channel"]', { hasText: title });
const helpEntry = (page: Page) => page.locator('[data-slot="more-options"] a[href$="/help"]');

test.beforeEach(async ({ request }) => {
  await request.post("/api/__test/reset");
});

test("the help page keeps its Portuguese texts in English, its channels link where they should", async ({ page, context }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  const manager = await useDemoSession(context, "manager@demo.vorn.test", { language: "en" });
  // the account's own choice too, which the page applies once it reads the user
  expect((await callAs(manager, "POST", "/user-language", { body: { language: "en" } })).status).toBe(200);
  await page.goto(`/c/${DEMO}/help`);
  await expect(helpEntry(page)).toHaveText("Help");
  await expect(page.locator('[data-slot="more-options"]')).toContainText("Trash");
  await expect(page.getByRole("heading", { name: "Como podemos ajudar?" })).toBeVisible();
  await expect(page.getByText("Escolha um canal de atendimento abaixo")).toBeVisible();
  await expect(page.locator('[data-slot="top-bar-help"]')).toHaveText("Support");
  await expect(page.locator('[data-slot="top-bar-help"]')).toHaveAttribute("aria-label", "Help");

  const email = channel(page, "E-mail");
  await expect(email).toHaveAttribute("href", "mailto:suporte@vorn.test");
  await expect(email).toContainText("suporte@vorn.test");
  await expect(email).not.toHaveAttribute("target");
  const chat = channel(page, "Chat ao vivo");
  await expect(chat).toContainText("Clique no balão de chat no canto inferior direito da tela");
  expect(await chat.evaluate((el) => el.tagName)).toBe("DIV");
  await expect(chat.locator('[data-slot="help-chevron"]')).toHaveCount(0);
  const kb = channel(page, "Base de conhecimento");
  await expect(kb).toHaveAttribute("target", "_blank");
  await expect(kb).toHaveAttribute("rel", "noopener noreferrer");
  await expect(kb.locator('[data-slot="help-chevron"]')).toHaveCount(1);

  await expect(helpEntry(page)).toHaveAttribute("data-active", "true");
  await expect(launcher(page)).toBeVisible();
  await page.screenshot({ path: "test-results/help-page.png" });
  await page.goto(`/c/${DEMO}/help/more`);
  await expect(page.locator('[data-slot="more-options"] a[data-active="true"][href$="/help"]')).toHaveCount(0);
});

test("the fake chat reads the session, follows the company and sign-out", async ({ page, context }) => {
  const manager = await useDemoSession(context, "manager@demo.vorn.test");
  const roleIn = async (uuid: string) => ((await callAs(manager, "GET", `/enterprise/${uuid}/uuid`)).body.enterprise as { role?: string }).role;
  await page.goto(`/c/${DEMO}`);
  await expect(launcher(page)).toBeVisible();
  await expect.poll(() => widgetContext(page)).toEqual({
    name: manager.user.name,
    email: "manager@demo.vorn.test",
    profile_picture: (manager.user as { profile_picture?: string | null }).profile_picture ?? null,
    enterprise: "Demo",
    role: await roleIn(DEMO),
    autenticated: true,
    source: "vorn",
    device: "web",
  });
  const script = page.locator('script[data-slot="support-widget-script"]');
  await expect(script).toHaveCount(1);
  await expect(script).toHaveAttribute("integrity", /^sha384-/);
  await expect(script).toHaveAttribute("crossorigin", "anonymous");
  expect(new URL((await script.getAttribute("src"))!).hostname).toBe("localhost");
  // the chat cannot read the page's storage: another origin's script in the page's document reads it, but the token never travels in the context
  expect(JSON.stringify(await widgetContext(page))).not.toContain(manager.token);

  // another company: through an in-page link
  await page.evaluate((to) => {
    window.history.pushState({}, "", to);
    window.dispatchEvent(new PopStateEvent("popstate"));
  }, `/c/${BRANCH}`);
  await expect.poll(async () => (await widgetContext(page)).enterprise).toBe("Demo Filial");
  expect((await widgetContext(page)).role).toBe(await roleIn(BRANCH));
  await page.screenshot({ path: "test-results/help-widget-branch.png" });

  await page.getByRole("button", { name: "Sair", exact: true }).click();
  await expect.poll(() => new URL(page.url()).pathname).toBe("/login");
  await expect
    .poll(() => widgetContext(page))
    .toEqual({ name: null, email: null, profile_picture: null, enterprise: null, role: null, autenticated: false, source: "vorn", device: "web" });
  await expect(script).toHaveCount(1);
});

test("the staff area's sign-in page has no chat script at all", async ({ page }) => {
  await page.goto("/admin/login");
  await expect(page.getByRole("button", { name: "Entrar no painel" })).toBeVisible();
  await expect(page.locator('script[data-slot="support-widget-script"]')).toHaveCount(0);
  await expect(launcher(page)).toHaveCount(0);
});

test("a chat script whose bytes differ from the pinned hash does not run", async ({ page, context }) => {
  await useDemoSession(context, "manager@demo.vorn.test");
  let served = false;
  await context.route(/\/widget\/embed\.js/, async (route) => {
    const answer = await route.fetch();
    served = true;
    await route.fulfill({ response: answer, body: `${await answer.text()}\n// changed\n` });
  });
  // the browser refuses the script and says so
  const refused = page.waitForEvent("console", { predicate: (message) => /integrity/i.test(message.text()) });
  await page.goto(`/c/${DEMO}`);
  await refused;
  expect(served).toBe(true);
  await expect(page.locator('script[data-slot="support-widget-script"]')).toHaveCount(1);
  await expect(launcher(page)).toHaveCount(0);
});
