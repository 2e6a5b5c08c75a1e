// Card times in Chromium set to São Paulo against the stand-in: a card the
// service made at 12:00 UTC shows 09:00 in its dates strip and in its history.
import { randomUUID } from "node:crypto";
import { openTaskDetails } from "../support/task-details.js";
import { expect as baseExpect, test } from "@playwright/test";
import { baseUrl, call, COMPANY, environmentOf, PRODUCT, resetStandIn, serviceColumns, signIn, signInTab } from "../board/board-kit";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

test.use({ timezoneId: "America/Sao_Paulo", locale: "pt-BR" });

test.beforeEach(async () => {
  await resetStandIn();
});

test("a card made at 12:00 UTC shows 09:00 in São Paulo, in its dates and its history", async ({ page }) => {
  // noon UTC of the last day that has had one
  const now = new Date();
  const noon = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate() - (now.getUTCHours() < 12 ? 1 : 0), 12));
  const at = noon.toISOString().slice(0, 19).replace("T", " ");
  await call("POST", "/api/__test/clock/set", undefined, { at });

  const session = await signIn();
  const board = await environmentOf(session.token, PRODUCT);
  const [first] = await serviceColumns(session.token, board.id);
  const uuid = randomUUID();
  const created = await call("POST", "/api/card", session.token, { uuid, title: "Reunião às nove", pipeline_id: first!.id, environment_id: board.id, top: true });
  // the service's clock runs on from where it was set: on a loaded machine the card is made seconds after noon
  expect(JSON.stringify(created)).toContain(`"created_at":"${at.slice(0, 16)}:`);

  await signInTab(page, session);
  await page.goto(`${baseUrl()}/c/${COMPANY}/e/${PRODUCT}/k?task_id=${uuid}`);
  const details = openTaskDetails(page);
  const day = `${String(noon.getUTCDate()).padStart(2, "0")}/${String(noon.getUTCMonth() + 1).padStart(2, "0")}/${noon.getUTCFullYear()}`;
  await expect(details.locator('[data-slot="card-body-dates"] [data-slot="card-body-date"]').first()).toHaveAttribute("title", `${day} 09:00`);

  const activity = details.locator('[data-slot="card-activity"]');
  await activity.getByRole("tab", { name: "Histórico de alterações" }).click();
  const entry = activity.locator('[data-slot="history-entry"]').filter({ hasText: "Tarefa criada" });
  await entry.locator("span.text-xs").last().hover();
  await expect(page.getByRole("tooltip")).toHaveText(`${day} 09:00`);
  await page.screenshot({ path: "test-results/card-times-sao-paulo.png" });
});
