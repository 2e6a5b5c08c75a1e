import { describe, expect, it } from "vitest";
import { randomUUID } from "node:crypto";
import { DEMO, useTestServer, signInEachTest, sqlOf, companyHeaders as scope } from "./support.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);
const branch = { "X-Enterprise-Id": DEMO.branch.uuid };

const as = (who: keyof typeof tokens, method: string, path: string, body?: unknown, headers: Record<string, string> = scope) =>
  t.call(method, `/api${path}`, { token: tokens[who], body, headers });

describe("e-mail notification preferences", () => {
  it("are kept per company: the manager's two companies answer their own records", async () => {
    const demo = await as("manager", "GET", `/notification-preferences?enterprise_uuid=${DEMO.enterprise.uuid}`);
    expect(demo.status).toBe(200);
    expect(demo.body).toMatchObject({ email_task_limit: 10, summary_times: ["08:30", "14:00"], summary_morning: true, preferred_notification_email: null });
    const other = await as("manager", "GET", `/notification-preferences?enterprise_uuid=${DEMO.branch.uuid}`, undefined, branch);
    expect(other.body).toMatchObject({ email_task_limit: 25, summary_times: null, preferred_notification_email: "marcos.filial@demo.vorn.test" });

    expect((await as("manager", "POST", "/notification-preferences", { work_completed: false, summary_times: [] }, branch)).status).toBe(200);
    expect((await as("manager", "GET", "/notification-preferences", undefined, branch)).body).toMatchObject({ work_completed: false, summary_times: null });
    expect((await as("manager", "GET", "/notification-preferences")).body.work_completed).toBe(true);
  });

  it("never reach a company the caller is not in, nor mix the address's company with the header's", async () => {
    expect((await as("member", "GET", "/notification-preferences", undefined, branch)).status).toBe(403);
    expect((await as("member", "POST", "/notification-preferences", { work_completed: true }, branch)).status).toBe(403);
    expect((await as("manager", "GET", `/notification-preferences?enterprise_uuid=${DEMO.branch.uuid}`)).status).toBe(404);
    expect((await t.call("GET", "/api/notification-preferences", { headers: scope })).status).toBe(401);
  });

  it.each([
    ["an address that is none", { preferred_notification_email: "nobody" }],
    ["a limit outside the list", { email_task_limit: 7 }],
    ["an interval outside the list", { summary_interval: 45 }],
    ["a time that is not HH:mm", { summary_times: ["6:00"] }],
    ["a repeated time", { summary_times: ["06:00", "06:00"] }],
    ["an unknown field", { master: true }],
    ["a flag that is not a boolean", { work_assigned_to_me: "yes" }],
  ])("refuse %s", async (_name, body) => {
    expect((await as("owner", "POST", "/notification-preferences", body)).status).toBe(422);
  });

  it("an empty address is saved as none", async () => {
    await as("owner", "POST", "/notification-preferences", { preferred_notification_email: "alt@demo.vorn.test" });
    await as("owner", "POST", "/notification-preferences", { preferred_notification_email: "" });
    expect((await as("owner", "GET", "/notification-preferences")).body.preferred_notification_email).toBeNull();
  });

  it("a task given to someone mails them only while their 'assigned to me' is on, at their chosen address", async () => {
    const { one } = sqlOf(t);
    const env = one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", DEMO.environments.product.uuid).id;
    const column = one<{ id: number }>("SELECT id FROM pipelines WHERE environment_id = ? ORDER BY sort LIMIT 1", env).id;
    const memberId = (await t.signIn(DEMO.users.member.email)).body.user.id;
    const task = async (title: string) => (await as("owner", "POST", "/card", { uuid: randomUUID(), title, pipeline_id: column })).body.card_id;
    const assign = async (card: number) => expect((await as("owner", "POST", "/responsablecard", { card_id: card, user_id: memberId })).status).toBe(200);
    const assigned = async (to: string) => (await t.mailbox(to)).filter((m) => m.kind === "task_assigned");

    await as("member", "POST", "/notification-preferences", { work_assigned_to_me: false });
    await assign(await task("Sem aviso"));
    expect(await assigned(DEMO.users.member.email)).toHaveLength(0);

    await as("member", "POST", "/notification-preferences", { work_assigned_to_me: true, preferred_notification_email: "mariana.avisos@demo.vorn.test" });
    const card = await task("Com aviso");
    await assign(card);
    await assign(card);
    const mails = await assigned("mariana.avisos@demo.vorn.test");
    expect(mails).toHaveLength(1);
    expect(mails[0].subject).toContain("Com aviso");
    // giving oneself a task sends nothing
    const ownerId = (await t.signIn(DEMO.users.owner.email)).body.user.id;
    await as("owner", "POST", "/responsablecard", { card_id: card, user_id: ownerId });
    expect(await assigned(DEMO.users.owner.email)).toHaveLength(0);
  });
});
