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
