// The sign-in page the host document draws before any script runs: the
// application takes it over without losing what was typed, and it never shows
// where the first screen is another one.
import { expect as baseExpect, test, type Page, type Route } from "@playwright/test";
import { boardPath, boardShown, PRODUCT } from "../board/board-kit";
import { DEMO_COMPANY, DEMO_PASSWORD, standInBase, useDemoSession } from "../support/demo-session";

const OWNER = "owner@demo.vorn.test";
const ENTRY = /\/assets\/index-[^/]+\.js$/;

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });
// A worker would answer the page's files itself, past the held entry.
test.use({ serviceWorkers: "block" });

test.beforeEach(async ({ request }) => {
  await request.post(`${standInBase()}/api/__test/reset`);
});

/** Holds the entry script back until `release` is called: until then only the document's drawing is on screen (and the page does not finish loading). */
async function holdEntry(page: Page): Promise<() => void> {
  let release!: () => void;
  const released = new Promise<void>((resolve) => (release = resolve));
  await page.route(ENTRY, async (route: Route) => {
    await released;
    await route.continue();
  });
  return release;
}

const drawn = (page: Page) => page.locator("[data-static-sign-in]");
const takenOver = (page: Page) => expect(page.locator("html")).not.toHaveAttribute("data-sign-in-drawn");

/** Notes, from the document's first parse on, whether a sign-in form was ever shown. */
async function watchForSignInForm(page: Page) {
  await page.addInitScript(() => {
    const w = window as unknown as { signInFormShown: boolean };
    w.signInFormShown = false;
    const check = () => {
      for (const element of Array.from(document.querySelectorAll('[data-slot="login-page"], input[type="password"]'))) {
        if (element.checkVisibility()) w.signInFormShown = true;
      }
    };
    new MutationObserver(check).observe(document, { childList: true, subtree: true, attributes: true });
  });
}
/**
 * An element's tree as tags, attributes in name order and texts. Links by
 * their path: the legal links point at the service, which the built document
 * names by the build's address and the application by the one it runs at.
 */
function serialized(element: Element): string {
  const attributes = Array.from(element.attributes)
    .map(({ name, value }) => `${name}="${name === "href" ? new URL(value, location.href).pathname : value}"`)
    .sort()
    .join(" ");
  const children = Array.from(element.childNodes)
    .map((child) => (child instanceof Element ? serialized(child) : child.nodeType === Node.TEXT_NODE ? child.textContent : ""))
    .join("");
  return `<${element.localName} ${attributes}>${children}</${element.localName}>`;
}

const signInFormShown = (page: Page) => page.evaluate(() => (window as unknown as { signInFormShown: boolean }).signInFormShown);

test("the drawn page shows before any script and looks as the application's own", async ({ page }) => {
  // once shown, the page's heading never leaves the screen, not even for one change of the document
  await page.addInitScript(() => {
    const w = window as unknown as { headingGone: boolean };
    let shown = false;
    w.headingGone = false;
    new MutationObserver(() => {
      const visible = document.querySelector("h1")?.checkVisibility() ?? false;
      if (shown && !visible) w.headingGone = true;
      shown ||= visible;
    }).observe(document, { childList: true, subtree: true, attributes: true });
  });
  const release = await holdEntry(page);
  await page.goto("/", { waitUntil: "commit" });
  await expect(drawn(page).getByRole("heading", { name: "Faça login na sua conta" })).toBeVisible();
  // the start address moves on to the sign-in page's own, as the application would
  await expect.poll(() => new URL(page.url()).pathname).toBe("/login");
  // the form's column: the language menu and the showcase beside it load on their own after the first render
  const column = page.locator('[data-slot="login-page"] main > div').last();
  const markup = () => column.evaluate(serialized);
  const before = await markup();
  const picture = await column.screenshot();
  release();
  await takenOver(page);
  await expect(drawn(page)).toHaveCount(0);
  await expect(page.getByRole("heading", { name: "Faça login na sua conta" })).toBeVisible();
  expect(await markup()).toBe(before);
  expect(await page.evaluate(() => (window as unknown as { headingGone: boolean }).headingGone)).toBe(false);
  await test.info().attach("drawn by the document", { body: picture, contentType: "image/png" });
  await test.info().attach("drawn by the application", { body: await column.screenshot(), contentType: "image/png" });
});

test("what is typed into the drawn page stays, with the focus, as the application takes over", async ({ page }) => {
  const release = await holdEntry(page);
  await page.goto("/login", { waitUntil: "commit" });
  await drawn(page).getByPlaceholder("Digite seu e-mail").fill(OWNER);
  await drawn(page).getByText("Lembre-me").click();
  await drawn(page).getByPlaceholder("Digite sua senha").pressSequentially("Demo");
  release();
  await takenOver(page);
  await expect(page.getByPlaceholder("Digite seu e-mail")).toHaveValue(OWNER);
  await expect(page.getByRole("checkbox")).toBeChecked();
  const password = page.getByPlaceholder("Digite sua senha");
  await expect(password).toHaveValue("Demo");
  await expect(password).toBeFocused();
  // typing goes on where it stopped, and the application's form sends it
  await page.keyboard.type("1234");
  await page.keyboard.press("Enter");
  await expect.poll(() => new URL(page.url()).pathname).toBe(`/c/${DEMO_COMPANY}`);
});

test("a send of the drawn form waits for the application and goes out with what was typed", async ({ page }) => {
  const release = await holdEntry(page);
  await page.goto("/login?redirect=%2Fc%2F" + DEMO_COMPANY + "%2Fnotes", { waitUntil: "commit" });
  await drawn(page).getByPlaceholder("Digite seu e-mail").fill(OWNER);
  await drawn(page).getByPlaceholder("Digite sua senha").fill(DEMO_PASSWORD);
  await drawn(page).getByRole("button", { name: "Entrar" }).click();
  // the document's own send (which would put the fields in the address) never happens
  await expect(page.locator("html")).toHaveAttribute("data-sign-in-sent");
  expect(new URL(page.url()).search).toBe("?redirect=%2Fc%2F" + DEMO_COMPANY + "%2Fnotes");
  release();
  await expect.poll(() => new URL(page.url()).pathname).toBe(`/c/${DEMO_COMPANY}/notes`);
  await expect(page.locator('[data-slot="notes-page"]')).toBeVisible();
});

test("a signed-in reload of a board never shows the sign-in form", async ({ page }) => {
  await watchForSignInForm(page);
  await useDemoSession(page, OWNER, { everyLoad: true });
  await page.goto(boardPath(PRODUCT));
  await boardShown(page);
  await page.reload();
  await boardShown(page);
  expect(await signInFormShown(page)).toBe(false);
});

test("signed out, another public page never shows the drawn sign-in page", async ({ page }) => {
  await watchForSignInForm(page);
  await page.goto("/forgot-password");
  await expect(page.getByText("Em poucos passos você volta ao trabalho.")).toBeVisible();
  expect(await signInFormShown(page)).toBe(false);
});

test("a language other than the drawn one is not drawn", async ({ page }) => {
  await page.addInitScript(() => localStorage.setItem("i18nextLng", "en"));
  const release = await holdEntry(page);
  await page.goto("/login", { waitUntil: "commit" });
  await expect(page.locator("html")).not.toHaveAttribute("data-sign-in-drawn");
  await expect(drawn(page)).toBeHidden();
  release();
  await expect(page.locator('input[type="password"]')).toBeVisible();
});
