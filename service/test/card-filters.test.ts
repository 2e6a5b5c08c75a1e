import { randomUUID } from "node:crypto";
import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope, sqlOf } from "./support.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);
const { db, one } = sqlOf(t);

type Who = keyof typeof tokens;
const as = (who: Who, body?: unknown) => ({ token: tokens[who], headers: scope, ...(body !== undefined ? { body } : {}) });
const userId = (who: Who) => one<{ id: number }>("SELECT id FROM users WHERE email = ?", DEMO.users[who].email).id;
const envId = (uuid: string) => one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", uuid).id;
const product = () => envId(DEMO.environments.product.uuid);
const firstColumn = (env: number) => one<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? AND deleted_at IS NULL ORDER BY sort LIMIT 1", env).id;

interface CardSpec {
  title: string;
  by?: Who;
  responsible?: Who[];
  priority?: string;
  due?: string;
  done?: string;
  progress?: string;
  created?: string;
  labels?: number[];
  board?: boolean;
}

/** A card of its own in the product board's first column (or a private task with `board: false`). */
function card(spec: CardSpec): number {
  const stamp = spec.created ?? "2024-06-15 12:00:00";
  const enterprise = one<{ enterprise_id: number }>("SELECT enterprise_id FROM environments WHERE id = ?", product()).enterprise_id;
  const id = Number(
    db()
      .prepare(
        `INSERT INTO cards (uuid, enterprise_id, user_id, title, priority, due_date, date_conclusion, progress, private, status_changed_at, sort, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)`,
      )
      .run(randomUUID(), enterprise, userId(spec.by ?? "owner"), spec.title, spec.priority ?? null, spec.due ?? null, spec.done ?? null, spec.progress ?? null, spec.board === false ? 1 : 0, stamp, stamp, stamp)
      .lastInsertRowid,
  );
  if (spec.board !== false) {
    db().prepare("INSERT INTO card_pivots (card_id, pipeline_id, environment_id, sort_card, default_environment) VALUES (?, ?, ?, -100, 1)").run(id, firstColumn(product()), product());
  }
  for (const who of spec.responsible ?? []) db().prepare("INSERT INTO card_responsables (card_id, user_id) VALUES (?, ?)").run(id, userId(who));
  for (const label of spec.labels ?? []) db().prepare("INSERT INTO label_card_actives (card_id, label_card_id, created_at) VALUES (?, ?, ?)").run(id, label, stamp);
  return id;
}

function label(name: string): number {
  return Number(db().prepare("INSERT INTO label_cards (environment_id, name, color, created_at, updated_at) VALUES (?, ?, '#000000', '', '')").run(product(), name).lastInsertRowid);
}

/** Titles of the first column's cards whose title starts with `prefix`, read through the column endpoint with a query. */
async function columnTitles(query: string, prefix: string): Promise<string[]> {
  const answer = await t.call("GET", `/api/pipeline/cards/${firstColumn(product())}?per_page=100&${query}`, as("owner"));
  expect(answer.status).toBe(200);
  return (answer.body.card_pivot.data as { card: { title: string } }[]).map((e) => e.card.title).filter((title) => title.startsWith(prefix)).sort();
}

describe("default filters", () => {
  it("are read by every member and written only by those who manage the environment", async () => {
    const path = `/api/environments/${product()}/default-filter`;
    expect((await t.call("PUT", `${path}?view=list`, as("member", { filter: { priority: ["Alta"] } }))).status).toBe(403);
    const saved = await t.call("PUT", `${path}?view=list`, as("manager", { filter: { priority: ["Alta"] } }));
    expect(saved.status).toBe(200);
    expect(saved.body.list).toMatchObject({ filter: { priority: ["Alta"] }, updated_by: { id: userId("manager") } });
    const read = await t.call("GET", path, as("member"));
    expect(read.status).toBe(200);
    expect(read.body.list.filter).toEqual({ priority: ["Alta"] });
    expect(read.body.kanban).toEqual({ filter: null, updated_at: null, updated_by: null });
    expect((await t.call("PUT", `${path}?view=table`, as("owner", { filter: null }))).status).toBe(422);
  });

  it("are not read outside the environment's members", async () => {
    const finance = envId(DEMO.environments.finance.uuid);
    expect((await t.call("GET", `/api/environments/${finance}/default-filter`, as("manager"))).status).toBe(404);
  });
});

describe("session filters", () => {
  it("are kept per person and per view", async () => {
    const path = `/api/environments/${product()}/my-session-filters`;
    const saved = await t.call("PUT", `${path}?view=kanban`, as("member", { filters: { tags: ["no_tags"] } }));
    expect(saved.status).toBe(200);
    expect(saved.body.kanban.filters).toEqual({ tags: ["no_tags"] });
    expect(saved.body.list.filters).toBeNull();
    expect((await t.call("GET", path, as("manager"))).body.kanban.filters).toBeNull();
    expect((await t.call("GET", path, as("member"))).body.kanban.filters).toEqual({ tags: ["no_tags"] });
  });
});

describe("the card filter", () => {
  it.each([
    ["responsible none", "filters[responsible][]=none", ["F-nobody"]],
    ["responsible none or a person", `filters[responsible][]=none&filters[responsible][]=MEMBER`, ["F-member", "F-nobody"]],
    ["status", "filters[status][]=in_progress&filters[status][]=completed", ["F-done", "F-member"]],
    ["created by", "filters[created_by][]=MANAGER", ["F-done"]],
    ["creation range by whole days", "filters[created_from]=2024-03-01&filters[created_to]=2024-03-01", ["F-done"]],
    ["conclusion range", "filters[conclusion_from]=2024-04-02", ["F-done"]],
    ["due range", "filters[duedate_from]=2024-05-01&filters[duedate_to]=2024-05-31", ["F-member"]],
    ["tags", "filters[tags][]=LABEL", ["F-labelled"]],
    ["no tags beside the record", "filters[no_tags]=1", ["F-done", "F-member", "F-nobody"]],
    ["tags or no tags", "filters[tags][]=LABEL&no_tags=1", ["F-done", "F-labelled", "F-member", "F-nobody"]],
  ])("%s", async (_name, query, expected) => {
    const tag = label("Cliente");
    card({ title: "F-nobody" });
    card({ title: "F-member", responsible: ["member"], progress: "50", due: "2024-05-31 18:00:00" });
    card({ title: "F-done", responsible: ["owner"], by: "manager", done: "2024-04-02 09:00:00", created: "2024-03-01 23:59:00" });
    card({ title: "F-labelled", responsible: ["owner"], labels: [tag] });
    const filled = query.replace("MEMBER", String(userId("member"))).replace("MANAGER", String(userId("manager"))).replace("LABEL", String(tag));
    expect(await columnTitles(filled, "F-")).toEqual(expected);
  });

  it("matches LIKE's wildcards literally", async () => {
    card({ title: "W-100% pronto" });
    card({ title: "W-100 pronto" });
    card({ title: "W-a_b" });
    card({ title: "W-axb" });
    expect(await columnTitles(`search=${encodeURIComponent("%")}`, "W-")).toEqual(["W-100% pronto"]);
    expect(await columnTitles(`search=${encodeURIComponent("a_b")}`, "W-")).toEqual(["W-a_b"]);
  });

  it("refuses a bound that is not a day", async () => {
    expect((await t.call("GET", `/api/pipeline/cards/${firstColumn(product())}?filters[created_from]=ontem`, as("owner"))).status).toBe(400);
  });
});

describe("the caller's task inbox", () => {
  const inbox = (who: Who, query = "") => t.call("GET", `/api/card/inbox-subtask?completed=all&filter_by=all&per_page=100${query}`, as(who));
  const titles = (body: { tasks: { data: { card: { title: string } }[] } }, prefix = "I-") => body.tasks.data.map((e) => e.card.title).filter((title) => title.startsWith(prefix)).sort();

  it("lists what the caller is responsible for, created, or keeps private, and nobody else's", async () => {
    card({ title: "I-assigned", by: "owner", responsible: ["member"] });
    card({ title: "I-created", by: "member" });
    card({ title: "I-private", by: "member", board: false });
    card({ title: "I-private-of-owner", by: "owner", board: false });
    card({ title: "I-other", by: "owner", responsible: ["manager"] });
    const answer = await inbox("member");
    expect(answer.status).toBe(200);
    expect(titles(answer.body)).toEqual(["I-assigned", "I-created", "I-private"]);
    const privateOnly = await inbox("member", "&private_tasks=private");
    expect(titles(privateOnly.body)).toEqual(["I-private"]);
    expect((await t.call("GET", `/api/card/inbox-subtask?user_id=${userId("owner")}`, as("member"))).status).toBe(404);
  });

  it("reads the flat form with no_tags and the status list", async () => {
    const tag = label("Urgente");
    card({ title: "I-tagged", responsible: ["member"], labels: [tag] });
    card({ title: "I-bare", responsible: ["member"] });
    card({ title: "I-finished", responsible: ["member"], done: "2024-01-01 00:00:00" });
    expect(titles((await inbox("member", "&no_tags=1&status=pending,in_progress")).body)).toEqual(["I-bare"]);
    expect(titles((await inbox("member", `&tags=${tag}&no_tags=1&status=pending,completed`)).body)).toEqual(["I-bare", "I-finished", "I-tagged"]);
  });

  it("sorts only by the columns it knows, and pages with a next address", async () => {
    card({ title: "I-low", responsible: ["member"], priority: "Baixa" });
    card({ title: "I-urgent", responsible: ["member"], priority: "Urgente" });
    card({ title: "I-none", responsible: ["member"] });
    const sorted = await inbox("member", "&search=I-&order=asc&column=priority");
    expect(sorted.body.tasks.data.map((e: { card: { title: string } }) => e.card.title)).toEqual(["I-urgent", "I-low", "I-none"]);
    const desc = await inbox("member", "&search=I-&order=desc&column=priority");
    expect(desc.body.tasks.data.map((e: { card: { title: string } }) => e.card.title)).toEqual(["I-low", "I-urgent", "I-none"]);
    expect((await inbox("member", "&column=title")).status).toBe(422);
    expect((await inbox("member", "&column=priority;DROP TABLE cards")).status).toBe(422);
    const first = await t.call("GET", "/api/card/inbox-subtask?search=I-&per_page=2", as("member"));
    expect(first.body.tasks.data).toHaveLength(2);
    expect(first.body.tasks.next_page_url).toContain("page=2");
    const second = await t.call("GET", "/api/card/inbox-subtask?search=I-&per_page=2&page=2", as("member"));
    expect(second.body.tasks.data).toHaveLength(1);
    expect(second.body.tasks.next_page_url).toBeNull();
  });
});

describe("card creators", () => {
  it("are listed per environment and per company", async () => {
    card({ title: "C-by-member", by: "member" });
    const environment = await t.call("GET", `/api/environment/${product()}/card-creators`, as("member"));
    expect(environment.status).toBe(200);
    expect(environment.body.data.map((c: { id: number }) => c.id)).toContain(userId("member"));
    const company = await t.call("GET", `/api/enterprise/${DEMO.enterprise.uuid}/card-creators`, as("member"));
    expect(company.status).toBe(200);
    expect(company.body.data[0]).toEqual(expect.objectContaining({ id: expect.any(Number), name: expect.any(String), letter: expect.any(String) }));
  });
});
