// A card's status and due date as a person changes them in Chromium against
// the stand-in: completing a card with open subtasks and checklist items asks
// to complete them first, and a due date earlier than its subtasks' asks
// whether to pull them along. The board's tiles and the task details are not
// on this page yet, so the changes are asked through the page's debug handle
// (the same routines the controls run) and answered in the page's own dialogs.
import { expect, test, type Page } from "@playwright/test";
import { companyCall, standInBase as baseUrl, storeSession } from "../support/demo-session";
import { companyPageShown } from "../support/page-shown";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
// the first task of the product board: three subtasks and three checklist items, one of each done
const TASK = "3c4d5e6f-0001-4c00-8c00-000000000001";
const shots = "test-results/card-status";

const call = companyCall;

interface Session {
  token: string;
  user: unknown;
}

async function open(page: Page, session: Session) {
  await storeSession(page, session, { everyLoad: true, debug: true });
  await page.goto(`${baseUrl()}/c/${COMPANY}`);
  await page.waitForFunction(() => (window as any).vornDb?.requestCardStatus !== undefined);
  // The handle comes with the outbox, before the screen below it has mounted the
  // hosts that ask the page's questions: a due date asked earlier goes out
  // without its question. The screen drawn means they are in place.
  await companyPageShown(page);
}

const children = async (token: string, cardId: number, kind: "subtask" | "checklist") =>
  (await call("GET", `/api/card/${cardId}/${kind}?step=50`, token))[kind === "subtask" ? "subtasks" : "checklist"].data as {
    id: number;
    title: string;
    date_conclusion: string | null;
    due_date: string | null;
  }[];

const failedActions = (page: Page) =>
  page.evaluate(async () => ((await (window as any).vornDb.queue()) as { status: string }[]).filter((a) => a.status === "failed" || a.status === "canceled").length);

let session: Session;
let task: { id: number; uuid: string };

test.beforeEach(async () => {
  await call("POST", "/api/__test/reset");
  session = await call("POST", "/api/auth", undefined, { email: "owner@demo.vorn.test", password: "Demo1234" });
  task = (await call("GET", `/api/card/${TASK}`, session.token)).card;
});

test("completing a task with open subtasks and checklist items asks first, and Concluir todas as pendentes completes everything", async ({ page }) => {
  await open(page, session);
  const asked = await page.evaluate(([id, uuid]) => (window as any).vornDb.requestCardStatus({ id, uuid }, "completed"), [task.id, task.uuid] as const);
  expect(asked, "the service refuses while items are open").toBe(false);

  const dialog = page.getByRole("dialog", { name: "Existem pendências nesta tarefa" });
  await expect(dialog).toBeVisible();
  await expect(dialog.getByText("Subtarefas (2)")).toBeVisible();
  await expect(dialog.getByText("Checklists (2)")).toBeVisible();
  await expect(dialog.getByText("Desenhar as telas")).toBeVisible();
  await expect(dialog.getByText("Avisar o suporte")).toBeVisible();
  await page.screenshot({ path: `${shots}/pending-items.png`, animations: "disabled" });

  await dialog.getByRole("button", { name: "Concluir todas as pendentes" }).click();
  await expect(dialog).toBeHidden();
  await expect.poll(async () => (await call("GET", `/api/card/${TASK}`, session.token)).card.date_conclusion, { timeout: 30_000 }).not.toBeNull();
  for (const kind of ["subtask", "checklist"] as const) {
    expect((await children(session.token, task.id, kind)).filter((c) => !c.date_conclusion)).toEqual([]);
  }
  await expect(page.getByText("Tarefa completada com sucesso")).toBeVisible();
  // the refusal was a question, not a failure of the card's changes
  expect(await failedActions(page)).toBe(0);
});

test("a due date earlier than a subtask's asks, and Puxar junto moves the subtasks along", async ({ page }) => {
  const before = await children(session.token, task.id, "subtask");
  const earliest = before.map((s) => s.due_date!).sort()[0]!;
  // the day before the earliest subtask's, at 09:00
  const day = new Date(`${earliest.slice(0, 10)}T00:00:00`);
  day.setDate(day.getDate() - 1);
  const due = `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, "0")}-${String(day.getDate()).padStart(2, "0")} 09:00:00`;

  await open(page, session);
  const saved = page.evaluate(([id, text]) => (window as any).vornDb.requestDueDate(id, text), [task.id, due] as const);

  const dialog = page.getByRole("alertdialog", { name: "Subtarefas vencem depois do novo prazo" });
  await expect(dialog).toBeVisible();
  for (const s of before) await expect(dialog.getByText(s.title)).toBeVisible();
  await page.screenshot({ path: `${shots}/due-date-cascade.png`, animations: "disabled" });
  // nothing changed while the question waits
  expect((await call("GET", `/api/card/${TASK}`, session.token)).card.due_date).not.toBe(due);

  await dialog.getByRole("button", { name: "Puxar junto" }).click();
  expect(await saved).toBe(true);
  await expect(page.getByText("Sucesso ao editar data")).toBeVisible();
  expect((await call("GET", `/api/card/${TASK}`, session.token)).card.due_date).toBe(due);
  expect((await children(session.token, task.id, "subtask")).map((s) => s.due_date)).toEqual(before.map(() => due));
  expect(await failedActions(page)).toBe(0);
});

test("Cancelar keeps every date as it was", async ({ page }) => {
  const before = await children(session.token, task.id, "subtask");
  const original = (await call("GET", `/api/card/${TASK}`, session.token)).card.due_date;
  await open(page, session);
  const saved = page.evaluate((id) => (window as any).vornDb.requestDueDate(id, "2026-01-02 09:00:00"), task.id);
  const dialog = page.getByRole("alertdialog", { name: "Subtarefas vencem depois do novo prazo" });
  await dialog.getByRole("button", { name: "Cancelar" }).click();
  expect(await saved).toBe(false);
  await expect(page.getByText("Erro ao atualizar data.")).toHaveCount(0);
  expect((await call("GET", `/api/card/${TASK}`, session.token)).card.due_date).toBe(original);
  expect((await children(session.token, task.id, "subtask")).map((s) => s.due_date)).toEqual(before.map((s) => s.due_date));
  expect(await failedActions(page)).toBe(0);
});
