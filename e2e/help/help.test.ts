// The help page, its links and the outside support chat in Chromium against
// the stand-in, whose fake chat (served on a second loopback origin) shows
// the identity record it read from the page.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callAs, callStandInOk, DEMO_COMPANY as DEMO, standInBase as base, storeSession, useDemoSession } from "../support/demo-session";
import { companyPageShown } from "../support/page-shown";

const BRANCH = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a6c";
const MANAGER = "manager@demo.vorn.test";
const expect = baseExpect.configure({ timeout: 20_000 });

test.setTimeout(90_000);
test.use({ viewport: { width: 1280, height: 800 } });

const widgetScript = (script: "served" | "altered" | "absent") => callStandInOk("POST", "/api/__test/support-widget", { body: { script } });
const widgetOrigin = () => `http://localhost:${new URL(base()).port}`;
const launcher = (page: Page) => page.getByTestId("support-widget-launcher");
/** What the fake chat last read from the page. */
const contextShown = async (page: Page) => JSON.parse((await page.getByTestId("support-widget-context").textContent()) ?? "null");
const helpEntry = (page: Page) => page.locator(`[data-slot="more-options"] a[href="/c/${DEMO}/help"]`);

/** An in-page link to another address (no reload), as a click on an anchor of the page would do. */
async function followLink(page: Page, path: string) {
  await page.evaluate((to) => {
    window.history.pushState({}, "", to);
    window.dispatchEvent(new PopStateEvent("popstate"));
  }, path);
}

test.beforeAll(async () => {
  await callStandInOk("POST", "/api/__test/reset");
});

test.afterAll(async () => {
  await widgetScript("absent");
});

test("in English the help page keeps its Portuguese texts while the layout's links read Help and Support", async ({ page, browser }) => {
  const session = await useDemoSession(page, MANAGER, { everyLoad: true, language: "en" });
  const asManager = (path: string, body: unknown) => callAs(session, "POST", path, { body, headers: { "X-Enterprise-Id": DEMO } });
  baseExpect((await asManager("/user-language", { language: "en" })).status).toBe(200);
  await page.goto(`/c/${DEMO}/help`);
  await companyPageShown(page);
  const help = page.locator('[data-slot="help-page"]');
  await expect(help.getByRole("heading", { name: "Como podemos ajudar?" })).toBeVisible();
  for (const text of ["Ajuda", "Suporte", "Escolha um canal de atendimento abaixo", "Canais de atendimento", "Chat ao vivo", "Seg–Sex, 9h às 18h", "Base de conhecimento", "Artigos e tutoriais"]) {
    await expect(help.getByText(text, { exact: true })).toBeVisible();
  }
  const topBarLink = page.locator('[data-slot="top-bar-help"]');
  await expect(topBarLink).toHaveAttribute("aria-label", "Help");
  await expect(topBarLink).toHaveText("Support");
  await expect(topBarLink).toHaveAttribute("href", `/c/${DEMO}/help`);
  await expect(helpEntry(page)).toHaveText("Help");

  const [email, chat, knowledge] = await help.locator('[data-slot="help-channel"]').all();
  await expect(email!).toHaveAttribute("href", "mailto:suporte@vorn.test");
  await expect(email!).not.toHaveAttribute("target", /./);
  await expect(email!).toContainText("suporte@vorn.test");
  baseExpect(await chat!.evaluate((row) => row.tagName)).toBe("DIV");
  await expect(chat!.locator('[data-slot="help-chat-hint"]')).toHaveText("Clique no balão de chat no canto inferior direito da tela");
  await expect(chat!.locator('[data-slot="help-channel-chevron"]')).toHaveCount(0);
  await expect(knowledge!).toHaveAttribute("href", `${base()}/help-center`);
  await expect(knowledge!).toHaveAttribute("target", "_blank");
  await expect(knowledge!).toHaveAttribute("rel", "noopener noreferrer");
  await expect(knowledge!.locator('[data-slot="help-channel-chevron"]')).toHaveCount(1);

  // Lit on its own path only.
  await expect(helpEntry(page)).toHaveAttribute("aria-current", "page");
  await expect(helpEntry(page)).toHaveAttribute("data-active", "true");
  await page.screenshot({ path: "test-results/help-page-light.png" });
  // Addresses the router also takes for the help page are not its exact path.
  for (const path of [`/c/${DEMO}/help/`, `/c/${DEMO}/HELP`]) {
    await followLink(page, path);
    await expect(help.getByRole("heading", { name: "Como podemos ajudar?" })).toBeVisible();
    await expect(helpEntry(page)).toHaveAttribute("data-active", "false");
    await expect(helpEntry(page)).not.toHaveAttribute("aria-current", /./);
  }

  // Below 1100 px the top bar's link is its icon alone.
  await followLink(page, `/c/${DEMO}/help`);
  await page.setViewportSize({ width: 1000, height: 800 });
  await expect(topBarLink.getByText("Support")).toBeHidden();

  // The same page in the dark theme, in a browser that has not seen the light one.
  baseExpect((await asManager("/user-theme", { theme: "dark" })).status).toBe(200);
  const dark = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const darkPage = await dark.newPage();
    await storeSession(darkPage, session, { language: "en" });
    await darkPage.goto(`/c/${DEMO}/help`);
    await expect(darkPage.locator("html")).toHaveClass(/\bdark\b/);
    await expect(darkPage.locator('[data-slot="help-page"]').getByRole("heading", { name: "Como podemos ajudar?" })).toBeVisible();
    await darkPage.screenshot({ path: "test-results/help-page-dark.png" });
  } finally {
    await dark.close();
  }
  // The next tests meet the seed's manager again.
  await callStandInOk("POST", "/api/__test/reset");
});

test("on a phone the opened sidebar's header leads to the help centre in a new window", async ({ page }) => {
  await useDemoSession(page, MANAGER, { everyLoad: true });
  await page.setViewportSize({ width: 390, height: 800 });
  await page.goto(`/c/${DEMO}/help`);
  await expect(page.locator('[data-slot="help-page"]').getByRole("heading", { name: "Como podemos ajudar?" })).toBeVisible();
  await expect(page.locator('[data-slot="top-bar-help"]')).toHaveCount(0);
  await page.keyboard.press("Control+b");
  const link = page.locator('[data-slot="sidebar-help-centre"]');
  await expect(link).toBeVisible();
  await expect(link).toHaveText("Suporte");
  await expect(link).toHaveAttribute("aria-label", "Ajuda");
  await expect(link).toHaveAttribute("href", `${base()}/help-center`);
  await expect(link).toHaveAttribute("target", "_blank");
  await expect(link).toHaveAttribute("rel", "noopener noreferrer");
  await page.screenshot({ path: "test-results/help-phone-sidebar.png" });
});

test("the support chat reads who is signed in, follows a company switch and the sign-out", async ({ page }) => {
  await widgetScript("served");
  const session = await useDemoSession(page, MANAGER);
  await page.goto(`/c/${DEMO}/help`);
  await expect(launcher(page)).toBeVisible();
  const scripts = page.locator('script[src*="/widget/embed.js"]');
  await expect(scripts).toHaveCount(1);
  baseExpect(
    await scripts.evaluate((s: HTMLScriptElement) => ({ src: s.src, async: s.async, integrity: s.integrity.startsWith("sha384-"), cors: s.crossOrigin })),
  ).toEqual({ src: `${widgetOrigin()}/widget/embed.js?widget-id=vorn-local-widget`, async: true, integrity: true, cors: "anonymous" });
  await expect.poll(() => contextShown(page)).toEqual({
    name: session.user.name,
    email: MANAGER,
    profile_picture: null,
    enterprise: "Demo",
    role: "manager",
    autenticated: true,
    source: "vorn",
    device: "web",
  });
  await page.screenshot({ path: "test-results/help-support-widget.png" });

  await followLink(page, `/c/${BRANCH}`);
  await expect(page.locator('[data-slot="sidebar-company-name"]')).toHaveText("Demo Filial");
  await expect.poll(() => contextShown(page)).toMatchObject({ enterprise: "Demo Filial", role: "owner", autenticated: true });
  await expect(scripts).toHaveCount(1);

  await page.getByRole("button", { name: "Sair", exact: true }).click();
  await expect(page).toHaveURL(/\/login/);
  await expect.poll(() => contextShown(page)).toEqual({
    name: null,
    email: null,
    profile_picture: null,
    enterprise: null,
    role: null,
    autenticated: false,
    source: "vorn",
    device: "web",
  });
});

test("no other outside script may run in the page", async ({ page }) => {
  await widgetScript("served");
  await page.goto("/login");
  await expect(launcher(page)).toBeVisible();
  const refused = await page.evaluate(
    () =>
      new Promise<string>((resolve) => {
        document.addEventListener("securitypolicyviolation", (event) => resolve(`${event.violatedDirective} ${event.blockedURI}`));
        const script = document.createElement("script");
        script.src = "http://127.0.0.2:9/outside.js";
        document.body.appendChild(script);
      }),
  );
  baseExpect(refused).toMatch(/^script-src(-elem)? http:\/\/127\.0\.0\.2:9\/outside\.js$/);
});

test("on the staff sign-in no widget script exists", async ({ page }) => {
  await widgetScript("served");
  await page.goto("/admin/login");
  await expect(page.locator("#root > *").first()).toBeVisible();
  // The page's own modules are in; the root's first effects have run.
  await page.waitForLoadState("networkidle");
  await expect(page.locator('script[src*="/widget/"]')).toHaveCount(0);
  await expect(launcher(page)).toHaveCount(0);
});

test("a script whose bytes differ from the pinned hash does not run", async ({ page }) => {
  await widgetScript("altered");
  const blocked = page.waitForEvent("console", (message) => message.type() === "error" && message.text().includes("integrity"));
  await page.goto("/login");
  baseExpect((await blocked).text()).toContain("/widget/embed.js");
  await expect(page.locator('script[src*="/widget/embed.js"]')).toHaveCount(1);
  await expect(launcher(page)).toHaveCount(0);
  baseExpect(await page.evaluate(() => (window as any).__supportWidgetAltered ?? null)).toBeNull();
});
