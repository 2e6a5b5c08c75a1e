// Voice notes with Chromium's fake microphone: a two-second recording shows
// its time and sends "audio.webm" with its length, which the other person's
// timeline offers to play; a refused microphone says so. The recording
// page's clock stands still while it records, so the seconds counted are
// the ones the test runs, however loaded the machine.
import { chromium, expect as baseExpect, test, type Browser } from "@playwright/test";
import { chromiumArgs } from "../playwright.config.js";
import { callAs, callStandInOk, signInDemo, standInBase, useDemoSession } from "../support/demo-session.js";
import { companyPageShown } from "../support/page-shown.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const expect = baseExpect.configure({ timeout: 20_000 });

test.setTimeout(90_000);

async function directChat() {
  const owner = await signInDemo("owner@demo.vorn.test");
  const { body } = await callAs(owner, "GET", "/chats", { headers: { "X-Enterprise-Id": COMPANY } });
  return [...body.data.favorites, ...body.data.directs].find((chat: { name: string }) => chat.name === "Mariana Membro") as { id: string };
}

async function chatPage(browser: Browser, email: string, chatId: string) {
  const context = await browser.newContext({ baseURL: standInBase(), viewport: { width: 1280, height: 800 } });
  await useDemoSession(context, email);
  const page = await context.newPage();
  // The recording page's clock is driven by the test (see below); it flows as usual until paused.
  await page.clock.install();
  await page.goto(`/c/${COMPANY}/chat/${chatId}/messages`);
  await companyPageShown(page);
  return page;
}

test("a two-second recording is sent as audio.webm lasting 2 and plays for the other person", async ({ browser }, info) => {
  await callStandInOk("POST", "/api/__test/reset");
  const direct = await directChat();
  const withMicrophone = await chromium.launch({ executablePath: "/usr/bin/chromium", args: [...chromiumArgs, "--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"] });
  try {
    const page = await chatPage(withMicrophone, "owner@demo.vorn.test", direct.id);
    const member = await chatPage(browser, "member@demo.vorn.test", direct.id);
    const composer = page.locator('[data-slot="chat-composer"]');
    // The page's clock stands still while recording, so the clip lasts exactly the two seconds run.
    await page.clock.pauseAt(Date.now() + 10_000);
    await composer.getByRole("button", { name: "Gravar Áudio" }).click();
    await expect(composer.locator('[data-slot="recording-strip"]')).toBeVisible();
    await page.clock.runFor(2_000);
    await expect(composer.locator('[data-slot="recording-time"]')).toHaveText("00:02");
    await page.screenshot({ path: info.outputPath("recording.png") });
    await composer.getByRole("button", { name: "Pausar e anexar áudio" }).click();
    await expect(composer.locator('[data-slot="voice-clips"] [data-slot="audio-player"]')).toHaveCount(1);
    await page.clock.resume();
    await page.screenshot({ path: info.outputPath("clip.png") });

    const posted = page.waitForResponse((response) => response.request().method() === "POST" && response.url().endsWith(`/chats/${direct.id}/messages`));
    await composer.getByRole("button", { name: "Enviar mensagem" }).click();
    baseExpect((await posted).status()).toBe(201);

    const { body } = await callAs(await signInDemo("member@demo.vorn.test"), "GET", `/chats/${direct.id}/messages`, { headers: { "X-Enterprise-Id": COMPANY } });
    const voice = body.data.paginate.data.at(-1);
    baseExpect(voice.content.audio.duration).toBe(2);
    baseExpect(voice.content.audio.size).toBeGreaterThan(0);
    // the service keeps the form's file name and the recorder's own type
    const file = await fetch(new URL(new URL(voice.content.audio.url).pathname, standInBase()));
    baseExpect(file.headers.get("content-disposition")).toContain("filename*=UTF-8''audio.webm");
    baseExpect(file.headers.get("content-type")).toMatch(/^audio\/webm/);
    const played = member.locator('[data-slot="chat-message"]').last().locator('[data-slot="audio-player"]');
    await expect(played).toBeVisible();
    await expect(played.getByRole("button", { name: "Reproduzir" })).toBeEnabled();
    await member.screenshot({ path: info.outputPath("received.png") });
  } finally {
    await withMicrophone.close();
  }
});

test("a refused microphone shows its toast and leaves no recording behind", async () => {
  await callStandInOk("POST", "/api/__test/reset");
  const direct = await directChat();
  // Chromium answers the microphone prompt with a refusal, as a person would.
  const refusing = await chromium.launch({ executablePath: "/usr/bin/chromium", args: [...chromiumArgs, "--use-fake-device-for-media-stream", "--deny-permission-prompts"] });
  try {
    const page = await chatPage(refusing, "owner@demo.vorn.test", direct.id);
    const composer = page.locator('[data-slot="chat-composer"]');
    await composer.getByRole("button", { name: "Gravar Áudio" }).click();
    await expect(page.getByText("Permissão de microfone negada. Habilite em Ajustes do Sistema → Privacidade → Microfone.")).toBeVisible();
    await expect(composer.locator('[data-slot="recording-strip"]')).toHaveCount(0);
    await expect(composer.getByRole("button", { name: "Gravar Áudio" })).toBeEnabled();
  } finally {
    await refusing.close();
  }
});
