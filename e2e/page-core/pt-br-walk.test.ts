// The main screens in Brazilian Portuguese, in Chromium against the stand-in:
// no visible text, aria-label, title or placeholder is an English-only text of
// the catalogue (an English value that differs from the Portuguese one of the
// same key and is no Portuguese value anywhere) or a raw translation key.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callAs, companyApi, signInDemo, storeSession } from "../support/demo-session";

test.setTimeout(240_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const CARD = "3c4d5e6f-0001-4c00-8c00-000000000001";

type Catalogue = { [key: string]: string | Catalogue };
const locales = fileURLToPath(new URL("../../page/public/locales", import.meta.url));
const read = (lang: string) => JSON.parse(fs.readFileSync(path.join(locales, lang, "translation.json"), "utf8")) as Catalogue;
function flat(tree: Catalogue, prefix = ""): [string, string][] {
  return Object.entries(tree).flatMap(([key, value]) => (typeof value === "string" ? [[prefix + key, value] as [string, string]] : flat(value, `${prefix}${key}.`)));
}
const portuguese = new Map(flat(read("pt-BR")));
const english = flat(read("en"));
const ptTexts = new Set(portuguese.values());
// i18next's plural suffixes name one key in the page's calls
const keyNames = new Set([...portuguese.keys()].flatMap((key) => [key, key.replace(/_(zero|one|two|few|many|other)$/, "")]));
// the top bar's own word for the company home, in both languages
const SHARED_WORDS = new Set(["Home"]);
/** English words once written straight into the page, outside the catalogue. */
const HARDCODED_ENGLISH = ["All Categories", "Upload", "Download", "Delete", "Remove", "Tabs", "Scroll to bottom", "Email", "Loading", "Close", "Search", "Save", "Cancel"];
/** English texts that a Portuguese screen must never show: those of the catalogue that differ from the Portuguese ones. */
const englishOnly = new Set(
  [...english.filter(([key, text]) => portuguese.get(key) !== text && !ptTexts.has(text) && !text.includes("{{")).map(([, text]) => text), ...HARDCODED_ENGLISH].filter(
    (text) => !SHARED_WORDS.has(text),
  ),
);
/** A text that looks like a key the page failed to translate: dotted or snake_case words. */
const RAW_KEY = /^[a-z][a-z0-9]*(?:_[a-z0-9]+)+(?:\.[a-z0-9_]+)*$|^[a-z][a-z0-9_]*(?:\.[a-z][a-z0-9_]*)+$/;

const shownTexts = (page: Page) =>
  page.evaluate(() => {
    const found: { text: string; where: string }[] = [];
    const visible = (element: Element) => {
      const box = (element as HTMLElement).getBoundingClientRect?.();
      const style = getComputedStyle(element);
      return !!box && box.width > 0 && box.height > 0 && style.visibility !== "hidden" && style.display !== "none";
    };
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.textContent?.trim() ?? "";
      const parent = node.parentElement;
      // placeholders of pages not built yet list their route's parameters by name
      if (!text || !parent || parent.closest("script, style, section[data-page]") || !visible(parent)) continue;
      found.push({ text, where: parent.tagName.toLowerCase() });
    }
    for (const element of Array.from(document.querySelectorAll("[aria-label], [title], [placeholder]"))) {
      if (element.closest("section[data-page]")) continue;
      for (const name of ["aria-label", "title", "placeholder"]) {
        const value = element.getAttribute(name)?.trim();
        if (value) found.push({ text: value, where: `${element.tagName.toLowerCase()}[${name}]` });
      }
    }
    return found;
  });

async function untranslated(page: Page): Promise<string[]> {
  const texts = await shownTexts(page);
  return [...new Set(texts.filter(({ text }) => englishOnly.has(text) || (RAW_KEY.test(text) && (keyNames.has(text) || text.includes("_")))).map(({ text, where }) => `${where}: ${text}`))];
}

/** Waits for the screen's mark, lets its queries settle, and checks what it shows. */
async function walk(page: Page, address: string, ready: string, found: Map<string, string[]>) {
  await page.goto(address);
  await expect(page.locator(ready).first()).toBeVisible();
  await page.waitForLoadState("networkidle");
  const bad = await untranslated(page);
  if (bad.length > 0) found.set(address, bad);
}

test("the main screens in pt-BR show only Portuguese texts", async ({ browser }) => {
  await companyApi("POST", "/__test/reset");
  const context = await browser.newContext({ locale: "pt-BR" });
  const page = await context.newPage();
  await page.addInitScript(() => localStorage.setItem("i18nextLng", "pt-BR"));
  const found = new Map<string, string[]>();

  await walk(page, "/login", 'input[type="email"]', found);

  const session = await signInDemo("owner@demo.vorn.test");
  await storeSession(page, session, { everyLoad: true, language: "pt-BR" });
  const company = `/c/${COMPANY}`;
  const chats = (await callAs(session, "GET", "/chats", { headers: { "X-Enterprise-Id": COMPANY } })).body.data as Record<string, { id: number; name: string }[]>;
  const general = Object.values(chats)
    .flat()
    .find((chat) => chat.name === "Geral")!;
  const screens: [string, string][] = [
    [company, '[data-slot="sidebar"], nav'],
    [`${company}/e/${PRODUCT}/k`, '[data-slot="board-column"]'],
    [`${company}/e/${PRODUCT}/list`, '[data-slot="list-created-cell"], table'],
    [`${company}/e/${PRODUCT}/calendar`, ".fc, [data-slot=calendar]"],
    [`${company}/e/${PRODUCT}/graphics`, "svg, canvas"],
    [`${company}/e/${PRODUCT}/k?task_id=${CARD}`, '[data-slot="task-details"]'],
    [`${company}/chat/${general.id}/messages`, "main"],
    [`${company}/notes`, "main"],
    [`${company}/notification`, "main"],
    [`${company}/settings/information`, "main"],
    [`${company}/profile/profile-user`, "main"],
    [`${company}/whatsapp`, "main"],
    [`${company}/uploads`, "main"],
    [`${company}/models`, "main"],
  ];
  for (const [address, ready] of screens) await walk(page, address, ready, found);
  await page.screenshot({ path: "test-results/pt-br-walk-last.png" });
  await context.close();
  expect(Object.fromEntries(found)).toEqual({});
});
