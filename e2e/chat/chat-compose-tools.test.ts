// The composer's formatting toolbar and GIF picker in Chromium: two lines
// made a numbered list go out as "1. a\n2. b"; a slow answer for "cat"
// arriving after the one for "cats" leaves only the cats on show, and the
// GIF chosen is sent as a file of the message.
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callAs, callStandInOk, signInDemo, useDemoSession } from "../support/demo-session.js";
import { companyPageShown } from "../support/page-shown.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const scope = { "X-Enterprise-Id": COMPANY };
const expect = baseExpect.configure({ timeout: 20_000 });

test.setTimeout(90_000);

async function openDirect(page: Page): Promise<string> {
  const owner = await signInDemo("owner@demo.vorn.test");
  const { body } = await callAs(owner, "GET", "/chats", { headers: scope });
  const direct = [...body.data.favorites, ...body.data.directs].find((chat: { name: string }) => chat.name === "Mariana Membro") as { id: string };
  await page.goto(`/c/${COMPANY}/chat/${direct.id}/messages`);
  await companyPageShown(page);
  return direct.id;
}

test.beforeEach(async ({ context }) => {
  await callStandInOk("POST", "/api/__test/reset");
  await useDemoSession(context, "owner@demo.vorn.test");
});

test("two lines made a numbered list are sent as 1. a and 2. b", async ({ page }, info) => {
  const chatId = await openDirect(page);
  const composer = page.locator('[data-slot="chat-composer"]');
  const field = composer.locator("#message-input");
  await field.click();
  await page.keyboard.type("a");
  await page.keyboard.press("Shift+Enter");
  await page.keyboard.type("b");
  await page.keyboard.press("ControlOrMeta+A");
  await composer.getByRole("button", { name: "Formatar texto" }).click();
  const toolbar = composer.locator('[data-slot="formatting-toolbar"]');
  await toolbar.getByRole("button", { name: "Lista numerada" }).click();
  await expect(field.locator("ol > li")).toHaveText(["a", "b"]);
  await expect(toolbar.getByRole("button", { name: "Lista numerada" })).toHaveAttribute("aria-pressed", "true");
  await expect(field).toBeFocused();
  await page.screenshot({ path: info.outputPath("toolbar.png") });

  const posted = page.waitForRequest((request) => request.method() === "POST" && request.url().endsWith(`/chats/${chatId}/messages`));
  await page.keyboard.press("Enter");
  // A form's text travels with CRLF line ends, as browsers encode every multipart text field.
  const body = (await posted).postDataBuffer()?.toString("utf8") ?? "";
  baseExpect(body).toContain('name="content[text]"\r\n\r\n1. a\r\n2. b\r\n');
  const owner = await signInDemo("owner@demo.vorn.test");
  await expect
    .poll(async () => (await callAs(owner, "GET", `/chats/${chatId}/messages`, { headers: scope })).body.data.paginate.data.at(-1).content.text)
    .toBe("1. a\n2. b");
  await expect(page.locator('[data-slot="chat-message"]').last()).toContainText("1. a");
  // After sending the toolbar is closed again.
  await expect(composer.getByRole("button", { name: "Formatar texto" })).toBeVisible();
});

test("a slow answer for cat arriving after cats shows only cats, and the chosen GIF is sent", async ({ page }, info) => {
  // The answer for "cat" is held until the one for "cats" is on show.
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route(/\/gif-api\/api\/v1\/[^/]+\/gifs\/search/, async (route) => {
    if (new URL(route.request().url()).searchParams.get("q") === "cat") await held;
    await route.continue();
  });
  // Marks when the page has read the held answer, so the check below comes after it was handled.
  await page.addInitScript(() => {
    const original = window.fetch.bind(window);
    window.fetch = async (...args: Parameters<typeof fetch>) => {
      const answer = await original(...args);
      const url = String(args[0] instanceof Request ? args[0].url : args[0]);
      if (!/[?&]q=cat&/.test(url)) return answer;
      const read = answer.json.bind(answer);
      answer.json = async () => {
        const parsed = await read();
        setTimeout(() => document.documentElement.setAttribute("data-cat-answer-read", "yes"), 0);
        return parsed;
      };
      return answer;
    };
  });
  const chatId = await openDirect(page);
  const composer = page.locator('[data-slot="chat-composer"]');
  await composer.getByRole("button", { name: "GIF" }).click();
  const picker = page.getByRole("dialog", { name: "Selecionar GIF" });
  const box = picker.getByPlaceholder("Buscar GIFs...");
  await expect(picker.locator('[data-slot="gif-result"]')).toHaveCount(24);

  const catAsked = page.waitForRequest((request) => new URL(request.url()).searchParams.get("q") === "cat");
  await box.fill("cat");
  await catAsked;
  await box.press("End");
  await page.keyboard.type("s");
  const results = picker.locator('[data-slot="gif-result"]');
  await expect(results.first()).toHaveAttribute("title", "cats 1");
  release();
  await expect(page.locator("html")).toHaveAttribute("data-cat-answer-read", "yes");
  // Two frames on, whatever the stale answer did would be drawn.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const titles = await results.evaluateAll((nodes) => nodes.map((node) => node.getAttribute("title")));
  baseExpect(titles.length).toBeGreaterThan(0);
  baseExpect(titles.every((title) => title?.startsWith("cats "))).toBe(true);
  await page.screenshot({ path: info.outputPath("gif-picker.png") });

  await results.first().click();
  await expect(picker).toHaveCount(0);
  const tile = composer.locator('[data-slot="composer-attachment"]');
  await expect(tile).toHaveAttribute("data-name", /^gif-\d+\.gif$/);
  const posted = page.waitForResponse((response) => response.request().method() === "POST" && response.url().endsWith(`/chats/${chatId}/messages`));
  await composer.getByRole("button", { name: "Enviar mensagem" }).click();
  const sent = (await (await posted).json()).data as { content: { medias: { name: string; type: string }[] } };
  baseExpect(sent.content.medias).toMatchObject([{ name: expect.stringMatching(/^gif-\d+\.gif$/), type: "image/gif" }]);
});
