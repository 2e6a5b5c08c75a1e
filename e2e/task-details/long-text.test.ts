// Long texts in Chromium against the stand-in: an over-long paste into the
// task's title or its description is refused at the field with the limit
// said in Portuguese and the draft kept; a change the service refuses with a
// 4xx is final (no retry offered) and the title goes back to the service's.
import { randomUUID } from "node:crypto";
import { openTaskDetails } from "../support/task-details.js";
import { expect as baseExpect, test, type Locator } from "@playwright/test";
import { baseUrl, call, COMPANY, environmentOf, PRODUCT, resetStandIn, serviceColumns, signIn, signInTab } from "../board/board-kit";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

/** A paste as the browser fires it, with the given text on the clipboard. */
const paste = (field: Locator, text: string) =>
  field.evaluate((element, pasted) => {
    const data = new DataTransfer();
    data.setData("text/plain", pasted);
    element.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);

test.beforeEach(async () => {
  await resetStandIn();
});

test("over-long pastes are refused at the field, and a 4xx refusal is final", async ({ page }) => {
  const session = await signIn();
  const board = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, board.id);
  const uuid = randomUUID();
  const created = await call("POST", "/api/card", session.token, { uuid, title: "Contrato", pipeline_id: first!.id, environment_id: board.id, top: true });
  const cardId = (created.card?.card_id ?? created.card?.id ?? created.card_id) as number;

  await signInTab(page, session);
  await page.goto(`${baseUrl()}/c/${COMPANY}/e/${PRODUCT}/k?task_id=${uuid}`);
  const details = openTaskDetails(page);
  await details.locator('[data-slot="task-details-title"]').click();
  const title = details.getByRole("textbox", { name: "Nome da tarefa" });
  await expect(title).toHaveAttribute("maxlength", "255");
  await paste(title, "x".repeat(5000));
  await expect(page.getByText("O texto pode ter no máximo 255 caracteres.")).toBeVisible();
  await expect(title).toHaveValue("Contrato");

  const description = details.locator('[data-slot="card-body"] textarea').first();
  await paste(description, "y".repeat(321 * 1024));
  await expect(page.getByText("O texto pode ter no máximo 20.000 caracteres.")).toBeVisible();
  await expect(description).toHaveValue("");
  await page.screenshot({ path: "test-results/long-text-refused.png" });

  // the service refuses the next title change for good
  await call("POST", "/api/__test/route-delays", undefined, { method: "PUT", path: `/api/card/${cardId}`, ms: 0, status: 422 });
  await title.fill("Contrato recusado");
  await title.press("Enter");
  const failure = page.locator('[data-slot="outbox-failure-card"]');
  await expect(failure).toContainText("Recusado pelo teste.");
  await expect(failure.getByRole("button", { name: "Tentar novamente" })).toHaveCount(0);
  await expect(details.locator('[data-slot="task-details-title"]')).toHaveText("Contrato");
  await page.screenshot({ path: "test-results/long-text-final-refusal.png" });
});
