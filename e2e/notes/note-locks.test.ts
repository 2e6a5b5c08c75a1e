// Two people on a shared note: who else is viewing it, one typist at a time
// through the edit lock, the hand-over on request, and the presence channel
// closed to a company member the note is not shared with.
import { expect as baseExpect, test, type BrowserContext, type Page, type Request } from "@playwright/test";
import { callAs, signInDemo, standInBase as base, useDemoSession } from "../support/demo-session";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const SHARED = "4d5e6f70-0002-4d00-8d00-000000000002";
const PLAN = "4d5e6f70-0001-4d00-8d00-000000000001";

test.setTimeout(120_000);
const expect = baseExpect.configure({ timeout: 20_000 });

const notesUrl = (note: string) => `/c/${COMPANY}/notes?note=${note}`;
const title = (page: Page) => page.locator('[data-slot="note-title"]');
const body = (page: Page) => page.locator('[data-slot="note-editor"] [data-slot="editor-content"]');
const viewers = (page: Page) => page.locator('[data-slot="note-viewers"]');
const lockBanner = (page: Page) => page.locator('[data-slot="note-lock-banner"]');

/** Every lock call of the page. */
function lockLog(page: Page) {
  const log: Array<{ method: string }> = [];
  page.on("request", (request: Request) => {
    if (/\/api\/note\/\d+\/lock$/.test(new URL(request.url()).pathname)) log.push({ method: request.method() });
  });
  return log;
}

async function openAs(context: BrowserContext, who: "owner" | "member", note: string) {
  await useDemoSession(context, `${who}@demo.vorn.test`);
  const page = await context.newPage();
  const presence = page.waitForRequest((r) => r.url().endsWith("/broadcasting/auth") && String(r.postDataJSON()?.channel_name ?? "").includes(".note."));
  await page.goto(notesUrl(note));
  return { page, presence };
}

test.beforeEach(async () => {
  await fetch(`${base()}/api/__test/reset`, { method: "POST" });
});

test("on a shared note both see each other, one types while the other waits, and the lock is handed over on request", async ({ browser }) => {
  const ownerContext = await browser.newContext();
  const memberContext = await browser.newContext();
  const { page: owner, presence } = await openAs(ownerContext, "owner", SHARED);
  const { page: member } = await openAs(memberContext, "member", SHARED);
  const ownerLocks = lockLog(owner);
  const channel = String((await presence).postDataJSON().channel_name);

  await expect(viewers(owner)).toContainText("Vendo agora");
  await expect(viewers(member)).toContainText("Vendo agora");
  await expect(viewers(owner).locator('[data-slot="user-avatar"]')).toHaveCount(1);

  // the owner types: the member's editor turns read-only under the banner
  await body(owner).click();
  await owner.keyboard.type("Pauta: ");
  await expect(lockBanner(member)).toContainText("Olívia Dono está digitando agora. Aguarde — a edição libera assim que a pessoa parar.");
  await expect(title(member)).toBeDisabled();
  await expect(body(member)).toHaveAttribute("contenteditable", "false");
  await expect(viewers(member)).toContainText("Vendo agora");
  await member.screenshot({ path: "test-results/note-lock-waiting.png" });

  // steady typing renews the lock, never once per key (how often is the lock policy's unit test)
  const typed = "metas, riscos e prazos da semana que vem";
  await body(owner).pressSequentially(typed, { delay: 250 });
  const acquires = ownerLocks.filter((call) => call.method === "POST");
  baseExpect(acquires.length).toBeGreaterThanOrEqual(2);
  baseExpect(acquires.length).toBeLessThan(typed.length / 4);

  // the member asks; the owner allows; the member can type
  await lockBanner(member).getByRole("button", { name: "Pedir pra digitar" }).click();
  const ask = owner.locator("[data-sonner-toast]", { hasText: "Mariana Membro quer editar esta nota." });
  await expect(ask).toBeVisible();
  await ask.getByRole("button", { name: "Permitir" }).click();
  await expect(lockBanner(member)).toHaveCount(0);
  await expect(title(member)).toBeEnabled();
  await expect(lockBanner(owner)).toContainText("Mariana Membro está digitando agora.");
  await body(member).click();
  await member.keyboard.type(" Ok!");
  await expect(body(member)).toContainText("Ok!");

  // focus leaving the note gives the lock back
  const released = member.waitForRequest((r) => r.method() === "DELETE" && /\/api\/note\/\d+\/lock$/.test(r.url()));
  await member.locator('[data-slot="notes-search"]').click();
  await released;
  await expect(lockBanner(owner)).toHaveCount(0);

  // a company member the note is not shared with cannot join its presence channel
  const socket = { socket_id: "1234.5678", channel_name: channel };
  const manager = await signInDemo("manager@demo.vorn.test");
  baseExpect((await callAs(manager, "POST", "/broadcasting/auth", { body: socket })).status).toBe(403);
  baseExpect((await callAs(await signInDemo("member@demo.vorn.test"), "POST", "/broadcasting/auth", { body: socket })).status).toBe(200);
  await ownerContext.close();
  await memberContext.close();
});

test("a note shared with nobody never calls the lock service", async ({ page, context }) => {
  await useDemoSession(context, "owner@demo.vorn.test");
  const locks = lockLog(page);
  await page.goto(notesUrl(PLAN));
  await expect(title(page)).toHaveValue("Planejamento do trimestre");
  await title(page).click();
  await title(page).pressSequentially(" 2027");
  await body(page).click();
  await page.keyboard.type("Mais uma linha");
  await expect(page.locator('[data-slot="note-editor"]')).toHaveAttribute("data-dirty", "false");
  baseExpect(locks).toEqual([]);
});
