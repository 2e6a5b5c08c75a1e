// The sidebar's pending work in Chromium against the stand-in: a change the
// service refuses shows in the sidebar and goes through when retried there.
import { expect, test, type Page } from "@playwright/test";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const baseUrl = () => process.env.VORN_E2E_BASE_URL ?? "http://127.0.0.1:8787";

async function store(method: string, path: string, body?: unknown): Promise<any> {
  const answer = await fetch(`${baseUrl()}/api/__test/outbox${path}`, {
    method,
    ...(body === undefined ? {} : { headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) }),
  });
  expect(answer.ok).toBe(true);
  return answer.json();
}

async function signIn() {
  const answer = await fetch(`${baseUrl()}/api/auth`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email: "owner@demo.vorn.test", password: "Demo1234" }),
  });
  expect(answer.status).toBe(200);
  return (await answer.json()) as { token: string; user: unknown };
}

/** Signs in with the debug handle on and a test resource that writes to the stand-in's test store. */
async function open(page: Page) {
  const session = await signIn();
  await page.addInitScript((stored) => {
    localStorage.setItem("token", stored.token);
    localStorage.setItem("user", JSON.stringify(stored.user));
    localStorage.setItem("vorn:debug", "1");
    let handle: { queueApi: { registerOutboxResource(resource: unknown): void } } | undefined;
    Object.defineProperty(window, "vornDb", {
      configurable: true,
      get: () => handle,
      set(value) {
        handle = value;
        value.queueApi.registerOutboxResource({
          name: "e2eObjects",
          async handler(action: { id: string; entityId: string; payload: { n: number } }) {
            const answer = await fetch(`/api/__test/outbox/objects/${action.entityId}`, {
              method: "PUT",
              headers: { "Content-Type": "application/json", "Idempotency-Key": action.id },
              body: JSON.stringify({ n: action.payload.n }),
            });
            const data = await answer.json();
            if (!answer.ok) throw Object.assign(new Error(`HTTP ${answer.status}`), { response: { status: answer.status, data } });
            return data;
          },
        });
      },
    });
  }, session);
  await page.goto(`${baseUrl()}/c/${COMPANY}`);
  await page.waitForFunction(() => (window as { vornDb?: unknown }).vornDb !== undefined);
}

test.beforeEach(async () => {
  await store("DELETE", "/");
});

test("a refused change shows in the sidebar and goes through when retried there", async ({ page }) => {
  await open(page);
  await store("POST", "/refuse", { key: "relatorio" });
  await page.evaluate(async () => {
    const db = (window as any).vornDb;
    await db.queueApi.enqueueAction({ entity: "e2eObjects", entityId: "relatorio", type: "update", payload: { op: "update", n: 7 } });
    await db.queueRun();
  });

  const card = page.locator('[data-slot="outbox-failure-card"]');
  await expect(card).toBeVisible();
  await expect(card).toContainText("0/1 · Falhou");
  await expect(card).toContainText("Não foi possível concluir a ação. Valor recusado.");
  // the same words come once as a toast
  await expect(page.getByText("Não foi possível concluir a ação. Valor recusado.").first()).toBeVisible();
  await card.scrollIntoViewIfNeeded();
  await page.screenshot({ path: test.info().outputPath("sidebar-failure.png") });

  // the service takes it now: the retry from the sidebar sends it once more
  await store("DELETE", "/");
  await card.getByRole("button", { name: "Tentar novamente" }).click();
  await expect.poll(async () => (await store("GET", "/log")).applied.map((a: { key: string; n: number }) => [a.key, a.n])).toEqual([["relatorio", 7]]);
  await expect(card).toHaveCount(0);
  // once every action is settled the table is emptied
  await expect.poll(() => page.evaluate(async () => ((await (window as any).vornDb.queue()) as unknown[]).length)).toBe(0);
});

test("cancelling a refused change from the sidebar leaves it unsent", async ({ page }) => {
  await open(page);
  await store("POST", "/refuse", { key: "rascunho" });
  await page.evaluate(async () => {
    const db = (window as any).vornDb;
    await db.queueApi.enqueueAction({ entity: "e2eObjects", entityId: "rascunho", type: "update", payload: { op: "update", n: 1 } });
    await db.queueRun();
  });
  const card = page.locator('[data-slot="outbox-failure-card"]');
  await card.getByRole("button", { name: "Cancelar" }).click();
  await expect(card).toHaveCount(0);
  await expect.poll(() => page.evaluate(async () => ((await (window as any).vornDb.queue()) as unknown[]).length)).toBe(0);
  expect((await store("GET", "/log")).applied).toEqual([]);
});
