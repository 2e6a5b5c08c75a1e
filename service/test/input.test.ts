import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope } from "./support.js";

const t = useTestServer();
let owner: string;
beforeEach(async () => {
  owner = (await t.signIn(DEMO.users.owner.email)).token;
});

/** Three cards of the product board and one of its columns. */
function board() {
  const db = t.server.services.db;
  const env = db.prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(DEMO.environments.product.uuid) as number;
  const pivots = db.prepare("SELECT card_id, pipeline_id FROM card_pivots WHERE environment_id = ? ORDER BY id LIMIT 3").all(env) as {
    card_id: number;
    pipeline_id: number;
  }[];
  return { cards: pivots.map((p) => p.card_id), column: pivots[0]!.pipeline_id };
}

describe("card and column writes", () => {
  it.each([
    ["an empty title", { title: "  " }, "title"],
    ["a title over 255 characters", { title: "x".repeat(256) }, "title"],
    ["a description over 20000 characters", { description: "x".repeat(20_001) }, "description"],
    ["a due date that is no date", { due_date: "amanhã" }, "due_date"],
    ["a conclusion date of the wrong type", { date_conclusion: 12 }, "date_conclusion"],
    ["a parent id that is no number", { parent_card_id: "sete" }, "parent_card_id"],
    ["a due date without its time", { due_date: "2026-03-01" }, "due_date"],
  ])("refuse %s", async (_what, body, field) => {
    const answer = await t.call("PUT", `/api/card/${board().cards[0]}`, { token: owner, headers: scope, body });
    expect(answer.status).toBe(422);
    expect(Object.keys(answer.body.errors)).toEqual([field]);
  });

  it("accepts a date-time, and an empty text clears it", async () => {
    const id = board().cards[0];
    const set = await t.call("PUT", `/api/card/${id}`, { token: owner, headers: scope, body: { due_date: "2026-03-01 18:00:00" } });
    expect(set.body.card.due_date).toBe("2026-03-01 18:00:00");
    const cleared = await t.call("PUT", `/api/card/${id}`, { token: owner, headers: scope, body: { due_date: "" } });
    expect(cleared.body.card.due_date).toBeNull();
  });

  it("a card cannot become its own ancestor", async () => {
    const [a, b, c] = board().cards;
    const put = (id: number | undefined, parent: number | undefined) =>
      t.call("PUT", `/api/card/${id}`, { token: owner, headers: scope, body: { parent_card_id: parent } });
    expect((await put(a, a)).status).toBe(422);
    expect((await put(b, a)).status).toBe(200);
    expect((await put(c, b)).status).toBe(200);
    // a ← b ← c: making c the parent of a would close the loop
    expect((await put(a, c)).status).toBe(422);
    expect((await put(a, null as unknown as number)).status).toBe(200);
  });

  it.each([
    ["a colour that is not #rrggbb", { color: "red" }, "color"],
    ["a colour with an alpha part", { color: "#ff000080" }, "color"],
    ["a name over 120 characters", { name: "x".repeat(121) }, "name"],
    ["a negative sort", { sort: -1 }, "sort"],
  ])("columns refuse %s", async (_what, body, field) => {
    const answer = await t.call("PUT", `/api/pipeline/${board().column}`, { token: owner, headers: scope, body });
    expect(answer.status).toBe(422);
    expect(Object.keys(answer.body.errors)).toEqual([field]);
  });
});

describe("ids, uuids and dates", () => {
  const as = (method: string, path: string, body?: unknown) => t.call(method, `/api${path}`, { token: owner, headers: scope, body });

  it.each([
    ["true", true],
    ["a list", [10]],
    ["an exponent", "1e1"],
  ])("refuse %s for an id", async (_what, id) => {
    const answer = await as("PUT", "/card/priority", { card_id: id, priority: "Alta" });
    expect(answer.status).toBe(422);
    expect(Object.keys(answer.body.errors)).toEqual(["card_id"]);
  });

  it("take an id as a number or as its digits", async () => {
    const [a, b] = board().cards;
    expect((await as("PUT", "/card/priority", { card_id: a, priority: "Alta" })).status).toBe(200);
    expect((await as("PUT", "/card/priority", { card_id: String(b), priority: "Alta" })).body.card.id).toBe(b);
  });

  it("compare uuids in any case and keep them in lower case", async () => {
    const card = t.server.services.db.prepare("SELECT uuid FROM cards WHERE id = ?").pluck().get(board().cards[0]) as string;
    const again = await as("POST", "/card", { uuid: card.toUpperCase(), title: "De novo", pipeline_id: board().column });
    expect(again.status).toBe(409);
    expect(again.body.data.data.card.uuid).toBe(card);
    expect((await as("GET", `/card/${card.toUpperCase()}`)).body.card.uuid).toBe(card);

    const env = t.server.services.db.prepare("SELECT id FROM environments WHERE uuid = ?").pluck().get(DEMO.environments.product.uuid) as number;
    const column = crypto.randomUUID();
    const made = await as("POST", "/pipeline", { uuid: column.toUpperCase(), name: "Nova", environment_id: env });
    expect(made.status).toBe(201);
    expect(made.body.pipeline.uuid).toBe(column);
    expect((await as("POST", "/pipeline", { uuid: column, name: "Nova", environment_id: env })).status).toBe(409);
  });

  it.each([
    ["a card's change", "PUT", () => `/card/${board().cards[0]}`, (date: string) => ({ date })],
    ["a new card", "POST", () => "/card", (date: string) => ({ uuid: crypto.randomUUID(), title: "Com data", pipeline_id: board().column, date })],
  ])("%s takes only days of the calendar", async (_what, method, path, body) => {
    for (const date of ["9999-99-99", "2026-02-30", "2026-13-01", "2026-00-10"]) {
      const answer = await as(method, path(), body(date));
      expect(answer.status, date).toBe(422);
      expect(Object.keys(answer.body.errors)).toEqual(["date"]);
    }
    expect((await as(method, path(), body("2028-02-29"))).status).toBeLessThan(300);
  });

  it("filters refuse dates off the calendar", async () => {
    const answer = await as("PUT", "/card/bulk-priority", { pipeline_id: board().column, priority: "Alta", filters: { duedate_from: "2026-02-30" } });
    expect(answer.status).toBe(422);
    expect((await as("GET", "/card/per-day?from=2026-02-30&to=2026-03-01")).status).toBe(422);
  });
});

describe("uploaded pictures", () => {
  const PNG = Buffer.from("89504e470d0a1a0a0000000d49484452", "hex");
  const upload = (bytes: Buffer, type: string) => {
    const form = new FormData();
    form.append("photo", new Blob([new Uint8Array(bytes)], { type }), "logo");
    return fetch(`${t.url}/api/onboarding/enterprise`, {
      method: "PUT",
      headers: { Authorization: `Bearer ${owner}`, "X-Enterprise-Id": DEMO.enterprise.uuid },
      body: form,
    });
  };

  it("are recognised by their bytes, not by the type the upload claims", async () => {
    const html = await upload(Buffer.from("<script>alert(1)</script>"), "image/png");
    expect(html.status).toBe(422);
    const png = await upload(PNG, "text/html");
    expect(png.status).toBe(200);
    const logo = await fetch(((await png.json()) as any).enterprise.photo);
    expect(logo.headers.get("content-type")).toBe("image/png");
  });

  it("the picture a new one replaces is deleted", async () => {
    const first = ((await (await upload(PNG, "image/png")).json()) as any).enterprise.photo as string;
    const second = ((await (await upload(Buffer.concat([PNG, Buffer.from([1])]), "image/png")).json()) as any).enterprise.photo as string;
    expect(second).not.toBe(first);
    expect((await fetch(first)).status).toBe(404);
    expect((await fetch(second)).status).toBe(200);
  });
});
