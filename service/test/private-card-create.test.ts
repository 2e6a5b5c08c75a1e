import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope, sqlOf } from "./support.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "member"]);
const { one } = sqlOf(t);
const idOf = (who: keyof typeof DEMO.users) => one<{ id: number }>("SELECT id FROM users WHERE email = ?", DEMO.users[who].email).id;
const company = () => one<{ id: number }>("SELECT id FROM enterprises WHERE uuid = ?", DEMO.enterprise.uuid).id;
const create = (body: Record<string, unknown>) =>
  t.call("POST", "/api/card/create-private-card", { token: tokens.owner, headers: scope, body: { title: "Só minha", description: "", sort: 0, priority: "", enterprise_id: company(), ...body } });

describe("a private task made from the creation dialog", () => {
  it("goes to the person chosen, with the role chosen, on no board", async () => {
    const answer = await create({ date: "2027-03-10 14:30:00", user_id: idOf("member"), role: "comment" });
    expect(answer.status).toBe(201);
    const { id, uuid } = answer.body.card;
    expect(one("SELECT private, user_id, due_date, date FROM cards WHERE id = ?", id)).toEqual({ private: 1, user_id: idOf("owner"), due_date: "2027-03-10 14:30:00", date: "2027-03-10" });
    expect(one("SELECT COUNT(*) AS n FROM card_pivots WHERE card_id = ?", id)).toEqual({ n: 0 });
    expect(one("SELECT role FROM card_responsables WHERE card_id = ? AND user_id = ?", id, idOf("member"))).toEqual({ role: "comment" });
    const read = await t.call("GET", `/api/card/${uuid}`, { token: tokens.member, headers: scope });
    expect(read.status).toBe(200);
  });

  it("without a person is the caller's own", async () => {
    const answer = await create({ date: "2027-03-10" });
    expect(answer.status).toBe(201);
    expect(one("SELECT user_id FROM card_responsables WHERE card_id = ?", answer.body.card.id)).toEqual({ user_id: idOf("owner") });
  });

  it.each([
    ["another company", { enterprise_id: 999_999 }, 400],
    ["someone outside the company", { user_id: 999_999 }, 404],
    ["a role outside the three", { user_id: 1, role: "owner" }, 422],
    ["a blank title", { title: "  " }, 422],
  ])("refuses %s", async (_name, change, status) => {
    expect((await create(change)).status).toBe(status);
  });
});
