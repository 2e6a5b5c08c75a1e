// A message's media in two browsers: pictures and the video before the
// files, the viewer stepping and zooming, the PDF drawn in the viewer, and
// the chat's files tab paging 24 at a time with six pictures first.
import { readFileSync } from "node:fs";
import { expect as baseExpect, test, type Page } from "@playwright/test";
import { callAs, callStandInOk, signInDemo, standInBase, useDemoSession } from "../support/demo-session.js";
import { companyPageShown } from "../support/page-shown.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const scope = { "X-Enterprise-Id": COMPANY };
const expect = baseExpect.configure({ timeout: 20_000 });
const PDF = readFileSync(new URL("../../page/cards/previews/fixtures/red-over-blue.pdf", import.meta.url));
const PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGO4YGBAEmIY1TCqYfhqAAA+XjAQexaBIwAAAABJRU5ErkJggg==", "base64");

test.setTimeout(120_000);

async function send(token: string, chatId: string, text: string, files: [string, string, Buffer][]) {
  const form = new FormData();
  form.append("content[text]", text);
  for (const [name, type, bytes] of files) form.append("content[medias][]", new Blob([new Uint8Array(bytes)], { type }), name);
  const sent = await fetch(`${standInBase()}/api/chats/${chatId}/messages`, { method: "POST", headers: { Authorization: `Bearer ${token}`, ...scope }, body: form });
  baseExpect(sent.status).toBe(201);
}

const messageWith = (page: Page, text: string) => page.locator('[data-slot="chat-message"]').filter({ hasText: text });

test("media show in order, open in the viewer and fill the files tab", async ({ browser }, info) => {
  await callStandInOk("POST", "/api/__test/reset");
  const owner = await signInDemo("owner@demo.vorn.test");
  const member = await signInDemo("member@demo.vorn.test");
  const { body } = await callAs(owner, "GET", "/chats", { headers: scope });
  const direct = [...body.data.favorites, ...body.data.directs].find((chat: { name: string }) => chat.name === "Mariana Membro");

  const pages: Page[] = [];
  for (const email of ["owner@demo.vorn.test", "member@demo.vorn.test"]) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await useDemoSession(context, email);
    const page = await context.newPage();
    await page.goto(`/c/${COMPANY}/chat/${direct.id}/messages`);
    await companyPageShown(page);
    pages.push(page);
  }
  const [ownerPage, memberPage] = pages as [Page, Page];

  await send(member.token, direct.id, "o material do evento", [
    ["a.tar.gz", "application/gzip", Buffer.from("arquivo")],
    ["um.png", "image/png", PNG],
    ["contrato.pdf", "application/pdf", PDF],
    ["dois.png", "image/png", PNG],
    ["clipe.webm", "video/webm", Buffer.from("não é um vídeo de verdade")],
  ]);

  for (const page of pages) {
    const message = messageWith(page, "o material do evento");
    await expect(message.locator('[data-slot="message-visual"]')).toHaveCount(3);
    const order = await message.locator('[data-slot="message-visual"], [data-slot="file-tile"]').evaluateAll((nodes) =>
      nodes.map((node) => {
        const name = node.querySelector("button[aria-expanded]")?.textContent ?? node.querySelector<HTMLElement>("button[title]")?.title;
        return `${node.getAttribute("data-kind") ?? node.getAttribute("data-extension")}:${name}`;
      }),
    );
    // pictures and videos first, then the files, each in the message's order
    baseExpect(order).toEqual(["image:um.png", "image:dois.png", "video:clipe.webm", "tar.gz:a.tar.gz", "pdf:contrato.pdf"]);
    await expect(message.locator('[data-slot="file-tile"][data-extension="tar.gz"] [data-slot="file-badge"]')).toHaveText("TAR.");
  }
  await memberPage.screenshot({ path: info.outputPath("message-media-member.png") });

  const message = messageWith(ownerPage, "o material do evento");
  await message.getByRole("button", { name: "Abrir dois.png" }).click();
  const viewer = ownerPage.locator('[data-slot="media-viewer"]');
  await expect(viewer.locator('[data-slot="media-viewer-count"]')).toHaveText("2 / 3");
  await ownerPage.keyboard.press("ArrowRight");
  await expect(viewer.locator('[data-slot="media-viewer-count"]')).toHaveText("3 / 3");
  await expect(viewer.locator("video")).toHaveCount(1);
  await expect(viewer.getByRole("button", { name: "Próximo" })).toBeDisabled();
  await ownerPage.keyboard.press("ArrowLeft");
  await expect(viewer.locator('[data-slot="media-viewer-count"]')).toHaveText("2 / 3");
  const reset = viewer.getByRole("button", { name: "Resetar zoom" });
  await viewer.getByRole("button", { name: "Aumentar zoom" }).click();
  await expect(reset).toHaveText("150%");
  await ownerPage.screenshot({ path: info.outputPath("viewer-zoomed.png") });
  await viewer.locator("img").hover();
  for (const expected of ["125%", "100%", "100%"]) {
    await ownerPage.mouse.wheel(0, 120);
    await expect(reset).toHaveText(expected);
  }
  await ownerPage.keyboard.press("Escape");
  await expect(viewer).toHaveCount(0);

  await message.locator('[data-slot="file-tile"][data-extension="pdf"]').getByRole("button", { name: "contrato.pdf", exact: true }).click();
  await expect(viewer.locator('[data-slot="media-viewer-document"] [data-slot="pdf-page"][data-page="1"]')).toBeVisible();
  await ownerPage.screenshot({ path: info.outputPath("viewer-pdf.png") });
  await ownerPage.keyboard.press("Escape");

  // Six more pictures make eight (and the video nine): the tab shows six until "Ver tudo".
  await send(member.token, direct.id, "mais fotos", Array.from({ length: 6 }, (_, n) => [`foto-${n + 1}.png`, "image/png", PNG] as [string, string, Buffer]));
  await expect(messageWith(ownerPage, "mais fotos")).toBeVisible();
  const filesRequest = ownerPage.waitForRequest((request) => request.url().includes(`/chats/${direct.id}/files`));
  await ownerPage.getByRole("tab", { name: "Arquivos" }).or(ownerPage.getByRole("link", { name: "Arquivos" })).first().click();
  baseExpect(new URL((await filesRequest).url()).searchParams.get("per_page")).toBe("24");
  const files = ownerPage.locator('[data-slot="chat-files"]');
  await expect(files.locator('[data-slot="chat-file-thumb"]')).toHaveCount(6);
  await expect(files.getByRole("heading", { name: "Documentos" })).toBeVisible();
  await expect(files.locator('[data-slot="chat-file-row"]').filter({ hasText: "contrato.pdf" })).toContainText("enviado por Mariana Membro");
  await ownerPage.screenshot({ path: info.outputPath("files-tab.png") });
  await files.getByRole("button", { name: "Ver tudo" }).click();
  await expect(files.locator('[data-slot="chat-file-thumb"]')).toHaveCount(9);
  await expect(files.getByRole("heading", { name: "Documentos" })).toHaveCount(0);
  await files.getByRole("button", { name: "Fechar" }).click();
  await expect(files.locator('[data-slot="chat-file-thumb"]')).toHaveCount(6);
  await files.locator('[data-slot="chat-file-thumb"]').first().click();
  await expect(viewer.locator('[data-slot="media-viewer-count"]')).toHaveText("1 / 9");
  for (const page of pages) await page.context().close();
});
