// The rich-text editor in Chromium against the stand-in: a card's formatted
// description opens in the task details with its headings, mention, lists,
// to-do items and table, editable by the board's owner.
import { expect as baseExpect, test } from "@playwright/test";
import { animationsSettled } from "../support/animations.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const PRODUCT = "2b3c4d5e-0001-4b00-9b00-000000000001";
const DESCRIBED = "3c4d5e6f-0001-4c00-8c00-000000000001";
const base = () => process.env.VORN_E2E_BASE_URL ?? "http://127.0.0.1:8787";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

async function api(method: string, path: string, body?: unknown) {
  const headers: Record<string, string> = { "X-Enterprise-Id": COMPANY };
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const answer = await fetch(`${base()}/api${path}`, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  return (await answer.json().catch(() => null)) as any;
}

test.beforeEach(async () => {
  await api("POST", "/__test/reset");
});

test("a card's formatted description shows in the editor of the task details", async ({ page }) => {
  const session = await api("POST", "/auth", { email: "owner@demo.vorn.test", password: "Demo1234" });
  await page.addInitScript((stored) => {
    localStorage.setItem("token", stored.token);
    localStorage.setItem("user", JSON.stringify(stored.user));
  }, session);

  await page.goto(`/c/${COMPANY}/e/${PRODUCT}/k?task_id=${DESCRIBED}`);
  const description = page.locator('[data-slot="task-details"] [data-slot="task-details-description"]');
  const editor = description.locator('[data-slot="editor-content"]');
  await expect(editor).toBeVisible();
  await expect(editor).toHaveAttribute("contenteditable", "true");
  await expect(editor.locator("h2")).toHaveText("Objetivo");
  await expect(editor.locator("h3")).toHaveText("Etapas");
  await expect(editor.locator("strong")).toHaveText("todos os clientes");
  // the mention sits inside its sentence, not on a line of its own
  await expect(editor.locator("h2 + *")).toHaveText("Levar o novo fluxo de cadastro para todos os clientes até o fim do trimestre. Dúvidas com Olívia Dono.");
  await expect(editor.locator('[data-kind="person-mention"]')).toHaveText("Olívia Dono");
  await expect(editor.locator("ol")).toHaveCount(3);
  for (const [index, start] of ["1", "2", "3"].entries()) await expect(editor.locator("ol").nth(index)).toHaveAttribute("start", start);
  await expect(editor.locator('[data-slot="todo-item"][data-checked="true"]')).toContainText("Combinar a data com o suporte");
  await expect(editor.locator("table th")).toHaveText(["Etapa", "Responsável", "Prazo"]);
  await expect(editor.locator("table td")).toHaveCount(6);
  await animationsSettled(page);
  await page.screenshot({ path: "test-results/editor-card-description.png" });
});
