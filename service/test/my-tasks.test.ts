import { randomUUID } from "node:crypto";
import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope, sqlOf } from "./support.js";
import { searchTermOf, titleMatcher } from "../src/routes/search-words.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);
const { db, one } = sqlOf(t);

type Who = keyof typeof tokens;
const as = (who: Who, body?: unknown) => ({ token: tokens[who], headers: scope, ...(body !== undefined ? { body } : {}) });
const userId = (who: Who) => one<{ id: number }>("SELECT id FROM users WHERE email = ?", DEMO.users[who].email).id;
const product = () => one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", DEMO.environments.product.uuid).id;
const enterpriseId = () => one<{ id: number }>("SELECT id FROM enterprises WHERE uuid = ?", DEMO.enterprise.uuid).id;
const firstColumn = () => one<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? AND deleted_at IS NULL ORDER BY sort LIMIT 1", product()).id;

interface Spec {
  title: string;
  by?: Who;
  priority?: string | null;
  due?: string | null;
  done?: string | null;
  progress?: string | null;
  board?: boolean;
  label?: number;
}

/** A task of `by` (responsible too), on the product board's first column or private. */
function task(spec: Spec): number {
  const stamp = "2024-06-15 12:00:00";
  const owner = userId(spec.by ?? "owner");
  const id = Number(
    db()
      .prepare(
        `INSERT INTO cards (uuid, enterprise_id, user_id, title, priority, due_date, date, date_conclusion, progress, private, status_changed_at, sort, created_at, updated_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)`,
      )
      .run(randomUUID(), enterpriseId(), owner, spec.title, spec.priority ?? null, spec.due ?? null, spec.due?.slice(0, 10) ?? null, spec.done ?? null, spec.progress ?? null, spec.board === false ? 1 : 0, stamp, stamp, stamp)
      .lastInsertRowid,
  );
  if (spec.board !== false) db().prepare("INSERT INTO card_pivots (card_id, pipeline_id, environment_id, sort_card, default_environment) VALUES (?, ?, ?, 0, 1)").run(id, firstColumn(), product());
  db().prepare("INSERT INTO card_responsables (card_id, user_id) VALUES (?, ?)").run(id, owner);
  if (spec.label) db().prepare("INSERT INTO label_card_actives (card_id, label_card_id, created_at) VALUES (?, ?, ?)").run(id, spec.label, stamp);
  return id;
}

async function inbox(who: Who, query: string) {
  const answer = await t.call("GET", `/api/card/inbox-subtask?per_page=100&${query}`, as(who));
  expect(answer.status).toBe(200);
  return answer.body;
}

async function pollJob(who: Who, id: number) {
  for (;;) {
    const answer = await t.call("GET", `/api/bulk-actions/${id}`, { token: tokens[who] });
    if (answer.body.data.status === "completed" || answer.body.data.status === "failed") return answer.body.data;
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

async function serviceNow(): Promise<string> {
  return (await t.call("POST", "/api/__test/clock", { body: { advance_seconds: 0 } })).body.now as string;
}

const addDays = (now: string, days: number, time: string) => `${new Date(Date.parse(`${now.slice(0, 10)}T00:00:00Z`) + days * 86_400_000).toISOString().slice(0, 10)} ${time}`;

describe("the search rule the inbox and its bulk scope share", () => {
  it.each([
    ["relatório", "relatório", "Relatório anual", true],
    ["relatório mensal", "relatório", "Relatório mensal de vendas", true],
    ["relatório mensal", "relatório", "Relatório anual", false],
    ["socorrooo ajuda", "socorro", "Socorro, ajuda", true],
    ["", "", "qualquer", true],
  ])("%j sends %j and keeps %j: %s", (search, term, title, kept) => {
    expect(searchTermOf(search)).toBe(term);
    expect(titleMatcher(search)(title)).toBe(kept);
  });
});

describe("inbox counters", () => {
  it("count the filtered tasks, so the sidebar's private and public views add up", async () => {
    for (let i = 0; i < 12; i++) task({ title: `Contagem ${i}`, board: i >= 5 });
    const all = await inbox("owner", "search=Contagem");
    const privateOnly = await inbox("owner", "search=Contagem&private_tasks=private");
    expect(all.not_completed_count).toBe(12);
    expect(privateOnly.not_completed_count).toBe(5);
    expect(privateOnly.tasks.data).toHaveLength(5);
  });
});

describe("select-all bulk scope", () => {
  it("reaches exactly the tasks the list shows, a raw search of two words included", async () => {
    const kept = [task({ title: "Escopo alfa um" }), task({ title: "Escopo alfa dois", board: false })];
    const left = [task({ title: "Escopo beta" }), task({ title: "Escopo alfa baixa", priority: "Baixa" }), task({ title: "Escopo alfa", by: "manager" })];
    const listed = (await inbox("owner", "search=Escopo&priority=&status=pending,in_progress")).tasks.data.filter((e: { card: { title: string } }) => /alfa/.test(e.card.title) && e.card.title !== "Escopo alfa baixa");
    expect(listed.map((e: { card_id: number }) => e.card_id).sort()).toEqual([...kept].sort());
    const start = await t.call("PUT", "/api/card/bulk-priority", as("owner", {
      user_id: userId("owner"),
      enterprise_id: enterpriseId(),
      completed: "all",
      filter_by: "all",
      filters: { search: "alfa escopo", status: "pending,in_progress", expired: "no" },
      priority: "Alta",
    }));
    expect(start.status).toBe(202);
    // "Escopo alfa baixa" is listed too under these filters; the manager's own task is not the owner's
    expect(start.body.data.card_count).toBe(3);
    await pollJob("owner", start.body.data.bulk_action_id);
    const priority = (id: number) => one<{ priority: string | null }>("SELECT priority FROM cards WHERE id = ?", id).priority;
    expect(kept.map(priority)).toEqual(["Alta", "Alta"]);
    expect([left[0], left[2]].map((id) => priority(id!))).toEqual([null, null]);
  });

  it("is the caller's own inbox only, with filters in the list's form", async () => {
    const body = { completed: "all", filter_by: "all", filters: { search: "x" }, priority: "Alta" };
    expect((await t.call("PUT", "/api/card/bulk-priority", as("owner", { ...body, user_id: userId("manager") }))).status).toBe(404);
    expect((await t.call("PUT", "/api/card/bulk-priority", as("owner", { ...body, user_id: userId("owner"), enterprise_id: 999_999 }))).status).toBe(404);
    expect((await t.call("PUT", "/api/card/bulk-priority", as("owner", { ...body, user_id: userId("owner"), filters: { priority: ["Alta"], status: "pending" } }))).status).toBe(422);
  });
});

describe("personal calendar", () => {
  it("lists the caller's tasks due in the range with the tag filter applied, opened by uuid and written by id", async () => {
    const labelId = Number(db().prepare("INSERT INTO label_cards (environment_id, name, color, created_at, updated_at) VALUES (?, 'Cal', '#000000', '', '')").run(product()).lastInsertRowid);
    const timed = task({ title: "Cal reunião", due: "2031-03-10 14:30:00", label: labelId });
    const privateOne = task({ title: "Cal privada", due: "2031-03-11 00:00:00", board: false });
    task({ title: "Cal fora", due: "2031-04-01 09:00:00" });
    task({ title: "Cal do gerente", due: "2031-03-12 09:00:00", by: "manager" });
    const read = async (query: string) => {
      const answer = await t.call("GET", `/api/card/calendar/global?start_date=2031-03-01&end_date=2031-04-01&search=Cal&${query}`, as("owner"));
      expect(answer.status).toBe(200);
      return answer.body.events as Record<string, unknown>[];
    };
    const events = await read("");
    expect(events.map((e) => e.title).sort()).toEqual(["Cal privada", "Cal reunião"]);
    const meeting = events.find((e) => e.id === timed)!;
    expect(meeting).toMatchObject({ due_date: "2031-03-10 14:30:00", date: "2031-03-10", private: 0, location: { environment_id: product(), environment_name: DEMO.environments.product.name } });
    expect(typeof meeting.uuid).toBe("string");
    expect(events.find((e) => e.id === privateOne)).toMatchObject({ private: 1, location: { environment_id: null } });
    expect((await read(`tags=${labelId}`)).map((e) => e.id)).toEqual([timed]);
    expect((await read("no_tags=1")).map((e) => e.id)).toEqual([privateOne]);
    expect((await t.call("GET", "/api/card/calendar/global?start_date=2031-03-01", as("owner"))).status).toBe(422);
  });
});

describe("home dashboard", () => {
  const path = (user: number) => `/api/dashboard/info?enterprise_uuid=${DEMO.enterprise.uuid}&user_id=${user}`;

  it("summarises the caller's day: counters, meetings of the week, today's agenda, priorities and unread messages", async () => {
    const before = (await t.call("GET", path(userId("member")), as("member"))).body.data;
    const now = await serviceNow();
    const meetToday = task({ title: "Painel reunião", by: "member", due: addDays(now, 0, "23:59:00") });
    const dueToday = task({ title: "Painel hoje", by: "member", due: addDays(now, 0, "00:00:00"), progress: now, done: null });
    const doneToday = task({ title: "Painel feita", by: "member", due: addDays(now, 0, "00:00:00"), done: now });
    const urgent = task({ title: "Painel urgente", by: "member", priority: "Urgente", board: false });
    const chat = one<{ id: number }>("SELECT c.id FROM chats c JOIN chat_members m ON m.chat_id = c.id AND m.user_id = ? WHERE c.enterprise_id = ? AND m.notification_level <> 'none' LIMIT 1", userId("member"), enterpriseId());
    const message = db().prepare("INSERT INTO chat_messages (chat_id, user_id, text, sent_at) VALUES (?, ?, 'oi', ?)");
    for (let i = 0; i < 3; i++) message.run(chat.id, userId("owner"), now);
    const answer = await t.call("GET", path(userId("member")), as("member"));
    expect(answer.status).toBe(200);
    const data = answer.body.data;
    expect(data.pending_cards - before.pending_cards).toBe(2);
    expect(data.progress_cards - before.progress_cards).toBe(1);
    expect(data.unread_messages - before.unread_messages).toBe(3);
    const ids = (list: { id: number }[]) => list.map((entry) => entry.id);
    expect(ids(data.meets)).toContain(meetToday);
    expect(ids(data.meets)).not.toContain(dueToday);
    expect(ids(data.agenda)).toEqual(expect.arrayContaining([meetToday, dueToday, doneToday]));
    expect(data.agenda.find((entry: { id: number }) => entry.id === doneToday)).toMatchObject({ date_conclusion: now });
    expect(data.priorities.find((entry: { id: number }) => entry.id === urgent)).toMatchObject({ priority: "Urgente", is_private: true, environment: null });
    expect(data.priorities.every((entry: { priority: string }) => entry.priority === "Urgente" || entry.priority === "Alta")).toBe(true);
  });

  it("is only the caller's own, in a company they belong to", async () => {
    expect((await t.call("GET", path(userId("owner")), as("member"))).status).toBe(404);
    expect((await t.call("GET", `/api/dashboard/info?enterprise_uuid=${randomUUID()}`, as("member"))).status).toBe(404);
    expect((await t.call("GET", path(userId("member")), { token: "nope" })).status).toBe(401);
  });
});
