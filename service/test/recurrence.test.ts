import { describe, expect, it } from "vitest";
import { nextRunAfter, type Schedule } from "../src/recurrence-schedule.js";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope, pushSocketsEachTest, sqlOf } from "./support.js";

// the clock jumps weeks ahead: sign-ins outlive the jumps
const t = useTestServer({ settings: { tokenTtlSeconds: 365 * 86_400 } });
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);

const { socketOn } = pushSocketsEachTest(t);

const { db, one } = sqlOf(t);
const as = (who: keyof typeof tokens, body?: unknown) => ({ token: tokens[who], headers: scope, ...(body !== undefined ? { body } : {}) });
const env = (uuid: string) => one<{ id: number; enterprise_id: number }>("SELECT id, enterprise_id FROM environments WHERE uuid = ?", uuid);
const columns = (envId: number) => db().prepare("SELECT id FROM pipelines WHERE environment_id = ? ORDER BY sort").pluck().all(envId) as number[];
const firstTask = (envId: number) =>
  one<{ id: number; uuid: string; title: string }>(
    "SELECT c.id, c.uuid, c.title FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? AND c.parent_card_id IS NULL ORDER BY c.id LIMIT 1",
    envId,
  );
const copiesOf = (cardId: number) => db().prepare("SELECT id FROM cards WHERE recurrent_parent_id = ?").pluck().all(cardId) as number[];
const setClock = (at: string) => t.call("POST", "/api/__test/clock/set", { body: { at } });

// 2027-01-04 is a Monday; São Paulo is UTC-3 all year.
const biweekly = { frequency: "weekly", interval: 2, week_days: [3, 1], time: "08:30", quantity: 3, start_date: "2027-01-04", time_zone: "America/Sao_Paulo" };

describe("recurrence schedule on the service", () => {
  const base: Schedule = {
    frequency: "monthly",
    interval: 1,
    time: "09:00",
    week_days: [],
    mouth_day: 31,
    weak_days: null,
    week_of_month: null,
    start_date: null,
    end_date: null,
    anchor_date: "2027-01-01",
    time_zone: "America/Sao_Paulo",
  };
  it.each<[string, Partial<Schedule>, string, string | null]>([
    ["the 31st falls on February's last day", {}, "2027-01-31T13:00:00Z", "2027-02-28T12:00:00.000Z"],
    ["and goes back to the 31st in March", {}, "2027-02-28T13:00:00Z", "2027-03-31T12:00:00.000Z"],
    ["every 2 months on the 31st reaches April's 30th", { interval: 2, start_date: "2027-02-01" }, "2027-02-28T13:00:00Z", "2027-04-30T12:00:00.000Z"],
    ["the wall clock of the rule's zone", { frequency: "daily", time: "23:30", time_zone: "Asia/Tokyo" }, "2027-01-01T00:00:00Z", "2027-01-01T14:30:00.000Z"],
    ["the biweekly Monday and Wednesday", { frequency: "weekly", interval: 2, week_days: [1, 3], time: "08:30", start_date: "2027-01-04" }, "2027-01-06T12:00:00Z", "2027-01-18T11:30:00.000Z"],
    ["nothing after the end date", { frequency: "daily", end_date: "2027-01-10" }, "2027-01-10T13:00:00Z", null],
    ["weekly without days runs on the anchor's weekday", { frequency: "weekly", week_days: [] }, "2027-01-10T13:00:00Z", "2027-01-15T12:00:00.000Z"],
    ["the last Friday of the month", { mouth_day: null, weak_days: 5, week_of_month: "last" }, "2027-01-01T13:00:00Z", "2027-01-29T12:00:00.000Z"],
    ["the first Monday of the month", { mouth_day: null, weak_days: 1, week_of_month: "first" }, "2027-01-05T13:00:00Z", "2027-02-01T12:00:00.000Z"],
    ["yearly from 29 February on the 28th", { frequency: "yearly", start_date: "2028-02-29" }, "2028-03-01T00:00:00Z", "2029-02-28T12:00:00.000Z"],
  ])("%s", (_name, change, after, expected) => {
    expect(nextRunAfter({ ...base, ...change }, new Date(after))?.toISOString() ?? null).toBe(expected);
  });
});

describe("recurrence of a card", () => {
  it("is saved, read back on the card, and generates its cards when the clock passes the time", async () => {
    await setClock("2027-01-04 10:00:00"); // 07:00 in São Paulo, Monday
    const product = env(DEMO.environments.product.uuid);
    const [backlog, doing] = columns(product.id);
    const task = firstTask(product.id);
    const saved = await t.call("PUT", "/api/card/recurrent/config", as("owner", { card_type: "card", card_id: task.id, environment_id: product.id, pipeline_id: doing, ...biweekly }));
    expect(saved.status).toBe(200);
    expect(saved.body.data.recurrent).toBe(true);
    expect(saved.body.data.recurrent_info).toMatchObject({
      type: { frequency: "weekly", interval: 2, week_days: [1, 3], mouth_day: null },
      time: "08:30",
      quantity: 3,
      start_date: "2027-01-04",
      environment_id: product.id,
      pipeline_id: doing,
      next_run_at: "2027-01-04 11:30:00",
    });
    const details = await t.call("GET", `/api/card/${task.uuid}`, as("member"));
    expect(details.body.card.recurrent).toBe(true);
    expect(details.body.card.recurrent_info.type.week_days).toEqual([1, 3]);

    const listener = await socketOn(tokens.member, `private-dev.enterprise.${product.enterprise_id}.environment.${product.id}`);
    await setClock("2027-01-04 11:29:00");
    expect(copiesOf(task.id)).toHaveLength(0);
    await setClock("2027-01-04 11:31:00");
    const copies = copiesOf(task.id);
    expect(copies).toHaveLength(3);
    const pushed = await listener.next((m) => m.event === "card.created" && m.data.card_id === copies[0]);
    expect(pushed.data).toMatchObject({ pipeline_id: doing, card: { card: { title: task.title, recurrent_parent_id: task.id } } });
    expect(one<{ n: number }>("SELECT COUNT(*) AS n FROM card_pivots WHERE pipeline_id = ? AND card_id IN (SELECT id FROM cards WHERE recurrent_parent_id = ?)", doing, task.id).n).toBe(3);
    expect(backlog).toBeDefined();

    // The next run is Wednesday; a jump of a month runs once, then goes on from the new now.
    await setClock("2027-02-10 12:00:00");
    expect(copiesOf(task.id)).toHaveLength(6);
    const rule = one<{ next_run_at: string }>("SELECT next_run_at FROM card_recurrences WHERE card_id = ?", task.id);
    expect(rule.next_run_at > "2027-02-10 12:00:00").toBe(true);
    const instances = await t.call("GET", `/api/card/${task.id}/recurrent/instances`, as("manager"));
    expect(instances.body.data).toHaveLength(6);
    const list = await t.call("GET", "/api/card/recurrent/list", as("member"));
    expect(list.body.data.all.filter((c: { type: string }) => c.type === "card").map((c: { id: number }) => c.id)).toContain(task.id);
  });

  it("keeps a monthly rule on the last Friday, reads it back and runs it on that day", async () => {
    await setClock("2027-01-04 10:00:00");
    const product = env(DEMO.environments.product.uuid);
    const task = firstTask(product.id);
    const rule = { card_id: task.id, frequency: "monthly", weak_days: 5, week_of_month: "last", time: "08:00", environment_id: product.id };
    const saved = await t.call("PUT", "/api/card/recurrent/config", as("owner", rule));
    expect(saved.body.data.recurrent_info).toMatchObject({ type: { frequency: "monthly", mouth_day: null, weak_days: 5, week_of_month: "last" }, next_run_at: "2027-01-29 11:00:00" });
    await setClock("2027-01-28 12:00:00");
    expect(copiesOf(task.id)).toHaveLength(0);
    await setClock("2027-01-29 11:01:00");
    expect(copiesOf(task.id)).toHaveLength(1);
    expect(one<{ next_run_at: string }>("SELECT next_run_at FROM card_recurrences WHERE card_id = ?", task.id).next_run_at).toBe("2027-02-26 11:00:00");
  });

  it("pauses, resumes from now on, and is removed", async () => {
    await setClock("2027-01-04 10:00:00");
    const product = env(DEMO.environments.product.uuid);
    const task = firstTask(product.id);
    await t.call("PUT", "/api/card/recurrent/config", as("owner", { card_id: task.id, frequency: "daily", time: "08:00", environment_id: product.id }));
    const paused = await t.call("PUT", `/api/card/${task.id}/recurrent/toggle`, as("owner", { recurrent: false }));
    expect(paused.body.data.recurrent).toBe(false);
    await setClock("2027-01-06 12:00:00");
    expect(copiesOf(task.id)).toHaveLength(0);
    await t.call("PUT", `/api/card/${task.id}/recurrent/toggle`, as("owner", { recurrent: true }));
    expect(copiesOf(task.id)).toHaveLength(0);
    await setClock("2027-01-07 11:01:00");
    expect(copiesOf(task.id)).toHaveLength(1);
    const removed = await t.call("PUT", `/api/card/${task.id}/recurrent/disable`, as("owner", {}));
    expect(removed.body.data).toMatchObject({ recurrent: false, recurrent_info: null });
    await setClock("2027-01-09 12:00:00");
    expect(copiesOf(task.id)).toHaveLength(1);
  });

  it.each([
    ["a viewer of the finance board", "member", "finance", {}, 403],
    ["someone who does not see the finance board", "manager", "finance", {}, 404],
    ["a column of another environment", "owner", "product", { pipeline: "marketing" }, 400],
    ["weekly without days", "owner", "product", { week_days: [] }, 422],
    ["an end before the start", "owner", "product", { start_date: "2027-02-01", end_date: "2027-01-01" }, 422],
    ["a quantity above 50", "owner", "product", { quantity: 51 }, 422],
    ["an unknown week of the month", "owner", "product", { frequency: "monthly", weak_days: 5, week_of_month: "third" }, 422],
    ["an unknown time zone", "owner", "product", { time_zone: "Mars/Olympus" }, 422],
  ] as const)("refuses %s", async (_name, who, board, change, status) => {
    const environment = env(DEMO.environments[board].uuid);
    const task = firstTask(environment.id);
    const { pipeline, ...rest } = change as { pipeline?: "marketing" } & Record<string, unknown>;
    const pipelineId = pipeline ? columns(env(DEMO.environments[pipeline].uuid).id)[0] : columns(environment.id)[0];
    const answer = await t.call(
      "PUT",
      "/api/card/recurrent/config",
      as(who, { card_id: task.id, environment_id: environment.id, pipeline_id: pipelineId, ...biweekly, ...rest }),
    );
    expect(answer.status).toBe(status);
    expect(copiesOf(task.id)).toHaveLength(0);
  });

  it("repeats a private task as private tasks of its author", async () => {
    await setClock("2027-01-04 10:00:00");
    const task = one<{ id: number }>("SELECT id FROM cards WHERE uuid = ?", DEMO.privateTask.uuid);
    const saved = await t.call("PUT", "/api/card/recurrent/config", as("owner", { card_id: task.id, frequency: "daily", time: "08:00" }));
    expect(saved.status).toBe(200);
    await setClock("2027-01-05 11:01:00");
    const [copy] = copiesOf(task.id);
    expect(one<{ private: number; pivots: number }>("SELECT private, (SELECT COUNT(*) FROM card_pivots WHERE card_id = ?) AS pivots FROM cards WHERE id = ?", copy, copy)).toEqual({ private: 1, pivots: 0 });
    // the member may only comment on it
    const refused = await t.call("PUT", "/api/card/recurrent/config", as("member", { card_id: task.id, frequency: "daily" }));
    expect(refused.status).toBe(403);
  });
});

describe("task templates", () => {
  const product = () => env(DEMO.environments.product.uuid);
  const list = async (who: keyof typeof tokens) => (await t.call("GET", `/api/card-models?environment_id=${product().id}`, as(who))).body.data as any[];

  it("lists the seeded templates with the default marked", async () => {
    const models = await list("member");
    expect(models.map((m) => [m.name, m.is_default])).toEqual([
      [DEMO.templates.closing.name, false],
      [DEMO.templates.bug.name, true],
    ]);
    expect(models[0].recurrent_info.type).toMatchObject({ frequency: "monthly", mouth_day: "31" });
  });

  it("are listed among the recurring tasks under their own id, paused by it, and only to who sees their environment", async () => {
    const recurring = async (who: keyof typeof tokens) =>
      (await t.call("GET", "/api/card/recurrent/list", as(who))).body.data.all as { id: number; card_id?: number; type: string; title: string; recurrent: boolean; environment?: { id: number } }[];
    const closing = (await list("owner")).find((m) => m.name === DEMO.templates.closing.name)!;
    const entry = (await recurring("member")).find((i) => i.type === "model" && i.title === DEMO.templates.closing.name);
    expect(entry).toMatchObject({ id: closing.id, card_id: closing.card_id, recurrent: true, environment: { id: product().id } });
    expect((await recurring("member")).some((i) => i.type === "card")).toBe(true);

    const paused = await t.call("PUT", `/api/card/${closing.id}/recurrent/toggle`, as("manager", { recurrent: false, card_type: "model" }));
    expect(paused.status).toBe(200);
    expect((await recurring("member")).find((i) => i.type === "model" && i.id === closing.id)!.recurrent).toBe(false);

    // a recurring template of the finance board stays hidden from who does not see that board
    const finance = env(DEMO.environments.finance.uuid);
    const made = await t.call("POST", "/api/card-models", as("owner", { card_id: firstTask(finance.id).id, environment_id: finance.id, name: "Conciliação" }));
    await t.call("PUT", "/api/card/recurrent/config", as("owner", { card_type: "model", model_id: made.body.data.id, frequency: "daily", environment_id: finance.id }));
    const financeTemplate = (i: { type: string; id: number }) => i.type === "model" && i.id === made.body.data.id;
    expect((await recurring("owner")).some(financeTemplate)).toBe(true);
    expect((await recurring("manager")).some(financeTemplate)).toBe(false);
  });

  it("is saved from a card, applied with its checklist, and kept apart from the card", async () => {
    const task = firstTask(product().id);
    db().prepare("INSERT INTO cards (uuid, enterprise_id, user_id, title, description, parent_card_id, checklist, status_changed_at, created_at, updated_at) SELECT ?, enterprise_id, user_id, 'Item da lista', '', id, 1, created_at, created_at, created_at FROM cards WHERE id = ?").run(
      "9f9f9f9f-0000-4000-8000-000000000001",
      task.id,
    );
    const created = await t.call("POST", "/api/card-models", as("member", { card_id: task.id, environment_id: product().id, name: task.title }));
    expect(created.status).toBe(201);
    const model = created.body.data;
    expect(model).toMatchObject({ name: task.title, is_default: false, recurrent: false });
    // the card changes; the template keeps what was saved
    db().prepare("UPDATE cards SET title = 'Outro título' WHERE id = ?").run(task.id);
    const listener = await socketOn(tokens.manager, `private-dev.enterprise.${product().enterprise_id}.environment.${product().id}`);
    const applied = await t.call("POST", `/api/card-models/${model.id}/apply`, as("member", { environment_id: product().id }));
    expect(applied.status).toBe(201);
    const [card] = applied.body.data.cards;
    const items = one<{ n: number }>("SELECT COUNT(*) AS n FROM cards WHERE parent_card_id = ? AND checklist = 1", task.id).n;
    // every item copied, open again
    expect(card).toMatchObject({ title: task.title, pipeline_id: columns(product().id)[0], checklist_summary: { done: 0, total: items } });
    await listener.next((m) => m.event === "card.created" && m.data.card_id === card.id);
    // the template's card is on no board, and task details opens it
    const editCard = await t.call("GET", `/api/card-models/${model.id}/edit-card`, as("member"));
    expect(editCard.body.data.card_pivots).toEqual([]);
    expect((await t.call("GET", `/api/card/${editCard.body.data.uuid}`, as("member"))).status).toBe(200);
  });

  it.each([
    ["a member sets the default", "member", "PUT", (id: number) => `/api/card-models/${id}/default`, 403],
    ["a member edits someone else's template", "member", "GET", (id: number) => `/api/card-models/${id}/edit-card`, 403],
    ["a member deletes someone else's template", "member", "DELETE", (id: number) => `/api/card-models/${id}`, 403],
    ["a member makes someone else's template recur", "member", "PUT", () => "/api/card/recurrent/config", 403],
    ["the manager sets the default", "manager", "PUT", (id: number) => `/api/card-models/${id}/default`, 200],
    ["the manager deletes the owner's template", "manager", "DELETE", (id: number) => `/api/card-models/${id}`, 200],
  ] as const)("%s: %s", async (_name, who, method, path, status) => {
    const closing = (await list("owner")).find((m) => m.name === DEMO.templates.closing.name)!;
    const bug = (await list("owner")).find((m) => m.name === DEMO.templates.bug.name)!;
    const model = method === "PUT" && path(0).includes("default") ? closing : bug;
    const body = path(0).includes("recurrent") ? { card_type: "model", model_id: bug.id, frequency: "daily" } : undefined;
    const answer = await t.call(method, path(model.id), as(who, body));
    expect(answer.status).toBe(status);
  });

  it("tells the environment's other tabs of every change to its template list, not the tab that made it", async () => {
    const { id: envId, enterprise_id } = product();
    const channel = t.server.services.channels.environment(enterprise_id, envId);
    const other = await socketOn(tokens.member, channel);
    const self = await socketOn(tokens.owner, channel);
    const by = (token: string, body?: unknown) => ({ token, headers: { ...scope, "X-Socket-ID": self.socketId }, ...(body !== undefined ? { body } : {}) });
    const pushed = (event: string) => other.next((m) => m.event === event);
    const task = firstTask(envId);

    const created = (await t.call("POST", "/api/card-models", by(tokens.owner, { card_id: task.id, environment_id: envId, name: "Modelo novo" }))).body.data;
    expect((await pushed("card-model.created")).data).toEqual({ environment_id: envId, model: created });
    await t.call("PUT", `/api/card-models/${created.id}/default`, by(tokens.owner));
    expect((await pushed("card-model.default_changed")).data).toEqual({ environment_id: envId, default_model_id: created.id });
    await t.call("PUT", `/api/card/${created.card_id}`, by(tokens.owner, { title: "Modelo renomeado" }));
    expect((await pushed("card-model.updated")).data.model).toMatchObject({ id: created.id, name: "Modelo renomeado", is_default: true });
    await t.call("PUT", "/api/card/recurrent/config", by(tokens.owner, { card_type: "model", model_id: created.id, frequency: "daily", environment_id: envId }));
    await other.next((m) => m.event === "card-model.updated" && m.data.model.recurrent === true);
    await t.call("POST", "/api/card-models/clear-default", by(tokens.owner, { environment_id: envId }));
    await other.next((m) => m.event === "card-model.default_changed" && m.data.default_model_id === null);
    await t.call("DELETE", `/api/card-models/${created.id}`, by(tokens.owner));
    expect((await pushed("card-model.deleted")).data).toEqual({ environment_id: envId, model_id: created.id });

    await self.barrier();
    expect(self.messages.filter((m) => m.event.startsWith("card-model."))).toEqual([]);
  });

  it("keeps one default per environment, and clears it", async () => {
    const models = await list("owner");
    const closing = models.find((m) => m.name === DEMO.templates.closing.name)!;
    await t.call("PUT", `/api/card-models/${closing.id}/default`, as("owner"));
    expect((await list("owner")).map((m) => m.is_default)).toEqual([true, false]);
    await t.call("PUT", `/api/card-models/${closing.id}/default`, as("owner"));
    expect((await list("owner")).map((m) => m.is_default)).toEqual([false, false]);
    await t.call("PUT", `/api/card-models/${closing.id}/default`, as("owner"));
    await t.call("POST", "/api/card-models/clear-default", as("manager", { environment_id: product().id }));
    expect((await list("owner")).some((m) => m.is_default)).toBe(false);
  });

  it("is not reached from another company's view or by people outside its environment", async () => {
    const finance = env(DEMO.environments.finance.uuid);
    const task = firstTask(finance.id);
    const created = await t.call("POST", "/api/card-models", as("owner", { card_id: task.id, environment_id: finance.id, name: "Financeiro" }));
    expect((await t.call("GET", `/api/card-models?environment_id=${finance.id}`, as("manager"))).status).toBe(404);
    expect((await t.call("POST", `/api/card-models/${created.body.data.id}/apply`, as("member", { environment_id: finance.id }))).status).toBe(403);
    // a card of one environment saved as a template of another the caller cannot see
    expect((await t.call("POST", "/api/card-models", as("manager", { card_id: task.id, environment_id: product().id, name: "x" }))).status).toBe(404);
  });

  it("generates cards from a recurring template in its environment", async () => {
    await setClock("2027-01-30 12:00:00");
    const closing = (await list("owner")).find((m) => m.name === DEMO.templates.closing.name)!;
    const saved = await t.call("PUT", "/api/card/recurrent/config", as("manager", { card_type: "model", model_id: closing.id, frequency: "monthly", mouth_day: "31", time: "18:00", environment_id: product().id }));
    expect(saved.status).toBe(200);
    // the seeded rule was behind since 31 December and ran once when the clock jumped
    const before = copiesOf(closing.card_id).length;
    await setClock("2027-01-31 21:01:00");
    expect(copiesOf(closing.card_id)).toHaveLength(before + 1);
    await setClock("2027-02-28 21:01:00");
    expect(copiesOf(closing.card_id)).toHaveLength(before + 2);
    const deleted = await t.call("DELETE", `/api/card-models/${closing.id}`, as("manager"));
    expect(deleted.status).toBe(200);
    expect(one<{ n: number }>("SELECT COUNT(*) AS n FROM card_recurrences WHERE card_id = ?", closing.card_id).n).toBe(0);
  });
});
