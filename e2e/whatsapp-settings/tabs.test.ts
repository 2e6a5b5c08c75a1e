// A managed number's templates, leads and reports tabs in Chromium against the
// stand-in: a template of two files and no text, an edit of its title alone
// sending no files, the leads' first call and the trash tab, and the funnel
// drawn against its first stage.
import { expect as baseExpect, test, type Page, type Request } from "@playwright/test";
import { callStandInOk, useDemoSession } from "../support/demo-session.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async () => callStandInOk("POST", "/api/__test/reset", { body: {} }));

async function manageFirstNumber(page: Page) {
  await page.goto(`/c/${DEMO}/settings/whatsapp`);
  await page.locator("li[data-number-id]").filter({ hasText: "Atendimento" }).getByRole("button", { name: "Gerenciar" }).click();
  await expect(page.getByRole("tab", { name: "Mensagens padrões" })).toBeEnabled();
}

const localDay = (daysAgo: number) => {
  const day = new Date();
  day.setDate(day.getDate() - daysAgo);
  return `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, "0")}-${String(day.getDate()).padStart(2, "0")}`;
};

test("a template of two files and no text is saved, and editing only its title sends no files", async ({ page, context }) => {
  await useDemoSession(context, "owner@demo.vorn.test");
  await manageFirstNumber(page);
  await page.getByRole("tab", { name: "Mensagens padrões" }).click();
  await expect(page.getByTestId("wp-templates-tab")).toBeVisible();
  await page.getByRole("button", { name: /Nova mensagem|Criar mensagem/ }).first().click();
  await page.getByLabel("Titulo").fill("Catálogo");
  await page.getByTestId("template-file-input").setInputFiles([
    { name: "foto.png", mimeType: "image/png", buffer: Buffer.from("89504e470d0a1a0a", "hex") },
    { name: "tabela.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4\n%%EOF\n") },
  ]);
  await expect(page.getByTestId("template-files").getByRole("listitem")).toHaveCount(2);
  await page.screenshot({ path: test.info().outputPath("template-create.png") });
  await page.getByRole("button", { name: "Salvar mensagem" }).click();
  await expect(page.getByText("Mensagem padrão salva com sucesso!")).toBeVisible();
  const row = page.locator("li[data-template-id]").filter({ hasText: "Catálogo" });
  await expect(row.getByRole("link", { name: "Abrir tabela.pdf" })).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("templates.png") });

  await row.getByRole("button", { name: "Editar Catálogo" }).click();
  await page.getByLabel("Titulo").fill("Catálogo 2027");
  const sent = page.waitForRequest((request) => /\/standard-messages\/[^/]+$/.test(new URL(request.url()).pathname) && request.method() !== "GET");
  await page.getByRole("button", { name: "Salvar mensagem" }).click();
  const edit: Request = await sent;
  baseExpect(edit.method()).toBe("PUT");
  baseExpect(edit.postDataJSON()).toEqual({ title: "Catálogo 2027", content: "" });
  await expect(page.getByText("Mensagem padrão atualizada com sucesso!")).toBeVisible();
  await expect(page.locator("li[data-template-id]").filter({ hasText: "Catálogo 2027" }).getByRole("link", { name: "Abrir tabela.pdf" })).toBeVisible();
});

test("the leads tab asks for the last 30 days first, and Excluídos asks for the trash", async ({ page, context }) => {
  await useDemoSession(context, "owner@demo.vorn.test");
  await manageFirstNumber(page);
  const first = page.waitForRequest((request) => request.url().includes("/reports/leads"));
  await page.getByRole("tab", { name: "Contatos" }).click();
  const opened = new URL((await first).url());
  baseExpect(Object.fromEntries(opened.searchParams)).toEqual({ page: "1", per_page: "30", last_message_from: localDay(29), last_message_to: localDay(0) });
  baseExpect((await first).headers()["x-environment-id"]).toMatch(/^[0-9a-f-]{36}$/);
  await expect(page.getByTestId("wp-leads-table")).toBeVisible();
  await page.screenshot({ path: test.info().outputPath("leads.png") });

  const trash = page.waitForRequest((request) => request.url().includes("/reports/leads") && request.url().includes("trashed="));
  await page.getByRole("tab", { name: /Excluídos/ }).click();
  baseExpect(new URL((await trash).url()).searchParams.get("trashed")).toBe("only");
});

test("the reports tab draws the funnel against its first stage", async ({ page, context }) => {
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.route("**/reports?days=*", async (route) => {
    const answer = await route.fetch();
    const body = await answer.json();
    body.data.funnel_stages = [
      { stage: "Novo", count: 200, pct: 100 },
      { stage: "Proposta", count: 50, pct: 25 },
    ];
    body.data.conversion_rate = 12.5;
    await route.fulfill({ response: answer, json: body });
  });
  await manageFirstNumber(page);
  await page.getByRole("tab", { name: "Relatórios" }).click();
  const funnel = page.getByTestId("wp-report-funnel");
  await expect(funnel.getByText("50 · 25%")).toBeVisible();
  await expect(funnel.locator("[data-width]").nth(1)).toHaveAttribute("data-width", "25");
  await expect(page.getByTestId("wp-report-figures")).toContainText("12,5%");
  await page.screenshot({ path: test.info().outputPath("reports.png"), fullPage: true });
});
