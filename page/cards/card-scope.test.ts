// A change keeps the company it was made in; the tab's address needs a DOM.
import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import { until, API, cardWorld, http, HttpResponse, serviceForSuite } from "./testkit/card-world";

const U = "0b7c6a52-3f1e-4d2a-9c8b-7a6f5e4d3c2b";
const service = serviceForSuite();

let world: ReturnType<typeof cardWorld>;
afterEach(() => {
  world?.dispose();
  window.history.replaceState({}, "", "/");
});

const card42 = { id: 42, uuid: U, title: "old", priority: "Baixa", description: "", comments_count: 5 };
const allDone = () => until(async () => (await world.engine.listOpenActions()).length === 0, "queue drained");

describe("scope", () => {
  it("a change is sent in the company it was made in, even after the tab has left it", async () => {
    const A = "3f2c1a9e-8b7d-4c6e-9a5b-1d2e3f4a5b6c";
    window.history.replaceState({}, "", `/c/${A}/e/7e6d5c4b-3a29-4817-b6c5-d4e3f2a1b0c9`);
    world = cardWorld();
    await world.seedCard(card42);
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    let first = true;
    service.use(
      http.put(`${API}/card/42`, async ({ request }) => {
        if (first) {
          first = false;
          await held;
        }
        return HttpResponse.json({ card: { id: 42, uuid: U, ...((await request.json()) as object) }, seq: 3 });
      }),
    );
    const w = world.store.writes;
    await w.edit({ id: 42 }, { title: "one" });
    await w.edit({ id: 42 }, { title: "two" });
    window.history.replaceState({}, "", "/");
    release();
    await allDone();
    expect((await service.settled()).map((r) => [r.path, r.enterprise])).toEqual([
      ["/card/42", A],
      ["/card/42", A],
    ]);
  });
});

