// The stand-in's test outbox store and the page-side resource that writes to
// it, for tests of the outbox machinery without a real feature's calls.
import { expect, type Page } from "@playwright/test";
import { DEMO_COMPANY, signInDemo, standInBase, storeSession } from "./demo-session";

/** A call to the test store (`/api/__test/outbox…`) that must be taken: its JSON body. */
export async function testStore(method: string, path: string, body?: unknown): Promise<any> {
  const answer = await fetch(`${standInBase()}/api/__test/outbox${path}`, {
    method,
    ...(body === undefined ? {} : { headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) }),
  });
  expect(answer.ok).toBe(true);
  return answer.json();
}

export interface TestResourceOptions {
  /** The local table of the resource's rows (none by default). */
  table?: string;
  /** Report a send that got no answer at all as a network-kind failure (status 408) rather than the bare error. */
  unansweredAs408?: boolean;
}

/**
 * Signs the owner in with the debug handle on, registers the test resource
 * "e2eObjects" the moment the handle appears (so the start-up run already
 * knows it) and opens the demo company.
 */
export async function openWithTestResource(page: Page, options: TestResourceOptions = {}) {
  await storeSession(page, await signInDemo("owner@demo.vorn.test"), { everyLoad: true, debug: true });
  await page.addInitScript(
    ({ table, unansweredAs408 }) => {
      let handle: { queueApi: { registerOutboxResource(resource: unknown): void } } | undefined;
      Object.defineProperty(window, "vornDb", {
        configurable: true,
        get: () => handle,
        set(value) {
          handle = value;
          value.queueApi.registerOutboxResource({
            name: "e2eObjects",
            ...(table ? { table } : {}),
            async handler(action: { id: string; entityId: string; payload: { n: number } }) {
              let answer: Response;
              try {
                answer = await fetch(`/api/__test/outbox/objects/${action.entityId}`, {
                  method: "PUT",
                  headers: { "Content-Type": "application/json", "Idempotency-Key": action.id },
                  body: JSON.stringify({ n: action.payload.n }),
                });
              } catch (error) {
                if (!unansweredAs408) throw error;
                throw Object.assign(new Error(String(error)), { response: { status: 408 } });
              }
              const data = await answer.json();
              if (!answer.ok) throw Object.assign(new Error(`HTTP ${answer.status}`), { response: { status: answer.status, data } });
              return data;
            },
          });
        },
      });
    },
    { table: options.table ?? "", unansweredAs408: options.unansweredAs408 ?? false },
  );
  await page.goto(`${standInBase()}/c/${DEMO_COMPANY}`);
  await page.waitForFunction(() => (window as { vornDb?: unknown }).vornDb !== undefined);
}
