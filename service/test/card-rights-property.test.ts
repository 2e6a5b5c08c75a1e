import { randomUUID } from "node:crypto";
import fc from "fast-check";
import { beforeAll, expect, it } from "vitest";
import { cardRightsFor } from "../src/auth/access.js";
import type { CardRow } from "../src/models/cards.js";
import { DEMO, useTestServer, companyHeaders as scope, sqlOf, type DemoPerson } from "./support.js";

// Over random (account, role, board, card) draws on the demo data, no card
// write raises what the caller may do with any card, and a write changes only
// cards the caller could edit before it. Rights are read with the rule the
// routes use. Each draw runs inside a savepoint rolled back afterwards, so
// every draw starts from the seed.

const t = useTestServer({ reset: false });
const { db, one, all } = sqlOf(t);

const PEOPLE = ["owner", "manager", "member"] as const satisfies readonly DemoPerson[];
type Person = (typeof PEOPLE)[number];
type Place = "product" | "marketing" | "finance" | "board" | "private";
const ROLES = [null, "view", "comment", "edit", "complete_access"] as const;
const RANK = { none: 0, view: 1, comment: 2, edit: 3 } as const;

const tokens = {} as Record<Person, string>;
const ids = {} as Record<Person, number>;
let envs: Record<Exclude<Place, "private">, number>;
let columns: Record<Exclude<Place, "private">, number>;
let privateTask: number;
/** The drawn cards, each with the place whose role decides the caller's rights on it. */
let cards: [card: number, place: Place][];

beforeAll(async () => {
  await t.call("POST", "/api/__test/reset");
  for (const person of PEOPLE) {
    const session = await t.signIn(DEMO.users[person].email);
    tokens[person] = session.token;
    ids[person] = session.body.user.id;
  }
  const env = (uuid: string) => one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", uuid).id;
  envs = { product: env(DEMO.environments.product.uuid), marketing: env(DEMO.environments.marketing.uuid), finance: env(DEMO.environments.finance.uuid), board: env(DEMO.board.uuid) };
  const column = (id: number) => one<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? ORDER BY sort LIMIT 1", id).id;
  columns = { product: column(envs.product), marketing: column(envs.marketing), finance: column(envs.finance), board: column(envs.board) };
  privateTask = one<{ id: number }>("SELECT id FROM cards WHERE uuid = ?", DEMO.privateTask.uuid).id;
  // Diretoria starts empty: one task of the owner there, and one subtask of the private task
  const made = await call("owner", "POST", "/card", { uuid: randomUUID(), title: "Plano da diretoria", pipeline_id: columns.board });
  const sub = await call("owner", "POST", `/card/${privateTask}/subtask`, { title: "Passo pessoal" });
  const task = (env: number) =>
    one<{ id: number }>("SELECT c.id FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? AND c.parent_card_id IS NULL ORDER BY c.id LIMIT 1", env).id;
  const subtask = (parent: number) => one<{ id: number }>("SELECT id FROM cards WHERE parent_card_id = ? ORDER BY id LIMIT 1", parent).id;
  const [product, marketing, finance] = [task(envs.product), task(envs.marketing), task(envs.finance)];
  cards = [
    [product, "product"],
    [subtask(product), "product"],
    [marketing, "marketing"],
    [finance, "finance"],
    [subtask(finance), "finance"],
    [made.body.card_id, "board"],
    [privateTask, "private"],
    [sub.body.subtask.id, "private"],
  ];
});

const call = (who: Person, method: string, path: string, body?: unknown) => t.call(method, `/api${path}`, { token: tokens[who], headers: scope, body });

/** Gives the person that role in the place (none: out of it, a board made private). */
function setRole(person: Person, place: Place, role: (typeof ROLES)[number]) {
  const userId = ids[person];
  if (place === "private") {
    db().prepare("DELETE FROM card_responsables WHERE card_id = ? AND user_id = ?").run(privateTask, userId);
    const entry = role === null ? null : role === "view" || role === "comment" ? role : "edit_content";
    if (entry) db().prepare("INSERT INTO card_responsables (card_id, user_id, role) VALUES (?, ?, ?)").run(privateTask, userId, entry);
    return;
  }
  db().prepare("DELETE FROM environment_members WHERE environment_id = ? AND user_id = ?").run(envs[place], userId);
  if (role === null) db().prepare("UPDATE environments SET permission = 'private' WHERE id = ?").run(envs[place]);
  else db().prepare("INSERT INTO environment_members (environment_id, user_id, role_environment) VALUES (?, ?, ?)").run(envs[place], userId, role);
}

/** Every card of the company: what the person may do with it, and its state (record, placements, people, children). */
function survey(userId: number) {
  const rows = all<CardRow>("SELECT * FROM cards WHERE enterprise_id = (SELECT enterprise_id FROM cards WHERE id = ?)", privateTask);
  const state = db().prepare(
    `SELECT (SELECT json_group_array(pipeline_id || '@' || environment_id) FROM (SELECT * FROM card_pivots WHERE card_id = @id ORDER BY id)) AS pivots,
            (SELECT json_group_array(user_id || ':' || ifnull(role, '')) FROM (SELECT * FROM card_responsables WHERE card_id = @id ORDER BY user_id)) AS people,
            (SELECT json_group_array(id) FROM (SELECT id FROM cards WHERE parent_card_id = @id ORDER BY id)) AS children`,
  );
  return new Map(
    rows.map((row) => {
      const rights = cardRightsFor(db(), row, userId);
      const rank = rights === null ? RANK.none : rights.edit ? RANK.edit : rights.comment ? RANK.comment : RANK.view;
      return [row.id, { rank, state: JSON.stringify([row, state.get({ id: row.id })]) }];
    }),
  );
}

interface Draw {
  person: Person;
  place: Place;
  role: (typeof ROLES)[number];
  card: number;
  target: number;
  board: Exclude<Place, "private">;
  other: Person;
}

/** The card writes, each as the page would send it. */
const WRITES: Record<string, (d: Draw) => [method: string, path: string, body: unknown]> = {
  update: (d) => ["PUT", `/card/${d.card}`, { title: "Alterado" }],
  "update under": (d) => ["PUT", `/card/${d.card}`, { parent_card_id: d.target }],
  addcardpivot: (d) => ["POST", "/card/addcardpivot", { card_id: d.card, pipeline_id: columns[d.board], environment_id: envs[d.board] }],
  responsibles: (d) => ["POST", "/responsablecard", { card_id: d.card, user_id: ids[d.person], role: "edit_content" }],
  "hand-over": (d) => ["POST", `/responsablecard/moveResponsability/${ids[d.other]}`, { to_users: [ids[d.person]] }],
  "create with parent": (d) => ["POST", "/card", { uuid: randomUUID(), title: "Filho", pipeline_id: columns[d.board], parent_card_id: d.card }],
  move: (d) => ["PUT", "/card/move-environment", { card_id: d.card, pipeline_id: columns[d.board], destination_environment_id: envs[d.board] }],
  "move under": (d) => ["PUT", `/task/move-subtask/${d.card}`, { parent_card_id: d.target }],
  "bulk move": (d) => ["PUT", "/card/bulk-move-environment", { card_ids: [d.card, d.target], pipeline_id: columns[d.board], destination_environment_id: envs[d.board] }],
  "bulk responsibles": (d) => ["POST", "/card/bulk-responsables", { card_ids: [d.card, d.target], user_ids: [ids[d.person]] }],
  "bulk under": (d) => ["PUT", "/card/bulk-move-subtask", { card_ids: [d.card], parent_card_id: d.target }],
};

/** A bulk job runs after its answer: waits for its end. */
async function settled(who: Person, answer: { status: number; body: any }) {
  const job = answer.status === 202 ? (answer.body.data.bulk_action_id as number) : undefined;
  while (job !== undefined) {
    const state = await call(who, "GET", `/bulk-actions/${job}`);
    if (state.body.data.status === "completed" || state.body.data.status === "failed") return;
    await new Promise((resolve) => setImmediate(resolve));
  }
}

it("no card write raises the caller's rights or changes a card the caller could not edit", async () => {
  const person = fc.constantFrom(...PEOPLE);
  // the role is drawn on the card's own place, so each right on it comes up often
  const draw = fc.record({
    person,
    card: fc.constantFrom(...cards),
    role: fc.constantFrom(...ROLES),
    target: fc.constantFrom(...cards.map(([id]) => id)),
    board: fc.constantFrom("product", "marketing", "finance", "board" as const),
    other: person,
  });
  await fc.assert(
    fc.asyncProperty(draw, fc.constantFrom(...Object.keys(WRITES)), async ({ card: [card, place], ...drawn }, write) => {
      const d: Draw = { ...drawn, card, place };
      db().exec("SAVEPOINT draw");
      try {
        setRole(d.person, d.place, d.role);
        const before = survey(ids[d.person]);
        const [method, path, body] = WRITES[write]!(d);
        const answer = await call(d.person, method, path, body);
        expect(answer.status, `${method} ${path}: ${JSON.stringify(answer.body)}`).toBeLessThan(500);
        await settled(d.person, answer);
        const after = survey(ids[d.person]);
        for (const [id, was] of before) {
          const now = after.get(id)!;
          expect(now.rank, `${write}: rights on card ${id}`).toBeLessThanOrEqual(was.rank);
          if (now.state !== was.state) expect(was.rank, `${write}: changed card ${id}`).toBe(RANK.edit);
        }
      } finally {
        db().exec("ROLLBACK TO draw; RELEASE draw");
      }
    }),
    { seed: 20261217, numRuns: 60 },
  );
}, 120_000);
