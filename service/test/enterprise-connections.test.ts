import { describe, expect, it } from "vitest";
import { companyHeaders, DEMO, useTestServer } from "./support.js";

const t = useTestServer();

const branch = { "X-Enterprise-Id": DEMO.branch.uuid };
const partner = { "X-Enterprise-Id": DEMO.partner.uuid };
const CONNECTION = DEMO.partnerConnection.uuid;

/** The owner of "Demo" invites an address; answers the invitation uuid from the mailed link. */
async function invite(email: string, token?: string): Promise<string> {
  const owner = token ?? (await t.signIn(DEMO.users.owner.email)).token;
  const sent = await t.call("POST", "/api/enterprise-connections/invite", { token: owner, headers: companyHeaders, body: { email } });
  expect(sent.status).toBe(200);
  const [mail] = await t.mailbox(email);
  const match = /\/connection-invite\/([0-9a-f-]{36})$/.exec(mail.link);
  expect(match).not.toBeNull();
  return match![1]!;
}

describe("connections of a company", () => {
  it("lists the seeded partner from Demo's side with the counts told from that side", async () => {
    const [owner] = await t.tokensOf("owner");
    const list = await t.call("GET", "/api/enterprise-connections", { token: owner, headers: companyHeaders });
    expect(list.body.data).toEqual([
      expect.objectContaining({ uuid: CONNECTION, partner_enterprise: expect.objectContaining({ name: "Parceira" }), shared_users_count: { by_us: 1, by_them: 2 } }),
    ]);
    const users = await t.call("GET", `/api/enterprise-connections/${CONNECTION}/users`, { token: owner, headers: companyHeaders });
    expect(users.body.data.map((u: any) => [u.user.name, u.is_from_my_enterprise])).toEqual([
      [DEMO.users.owner.name, true],
      [DEMO.partnerPeople.owner.name, false],
      [DEMO.partnerPeople.member.name, false],
    ]);
    const sent = await t.call("GET", "/api/enterprise-connections/invites/sent", { token: owner, headers: companyHeaders });
    expect(sent.body.data).toEqual([expect.objectContaining({ recipient_email: DEMO.pendingConnectionInvite.email, status: "pending", sent_by: { name: DEMO.users.manager.name } })]);
  });

  it("refuses members, other companies' connections and ids that are no uuid", async () => {
    const [member, manager] = await t.tokensOf("member", "manager");
    const cases: [string, string, string, Record<string, string>, number][] = [
      ["member lists", member, "/api/enterprise-connections", companyHeaders, 403],
      ["member reads sent", member, "/api/enterprise-connections/invites/sent", companyHeaders, 403],
      ["manager of a company not in the connection", manager, `/api/enterprise-connections/${CONNECTION}/users`, branch, 404],
      ["not a uuid", manager, "/api/enterprise-connections/..%2F..%2Fadmin/users", companyHeaders, 404],
      ["invitation info for someone else", manager, `/api/enterprise-connections/invite/${DEMO.pendingConnectionInvite.uuid}`, companyHeaders, 404],
      ["invitation info, not a uuid", manager, "/api/enterprise-connections/invite/abc", companyHeaders, 404],
    ];
    const answers = [];
    for (const [name, token, path, headers] of cases) answers.push([name, (await t.call("GET", path, { token, headers })).status]);
    expect(answers).toEqual(cases.map(([name, , , , status]) => [name, status]));
  });

  it("shares only my company's members, reports the rest, and removes only my shares", async () => {
    const [owner, manager, member] = await t.tokensOf("owner", "manager", "member");
    const ids = async (token: string) => (await t.call("GET", "/api/auth/me", { token })).body.id as number;
    const managerId = await ids(manager);
    const memberId = await ids(member);
    const users = await t.call("GET", `/api/enterprise-connections/${CONNECTION}/users`, { token: owner, headers: companyHeaders });
    const ownerShare = users.body.data.find((u: any) => u.is_from_my_enterprise);
    const partnerShare = users.body.data.find((u: any) => !u.is_from_my_enterprise);

    const shared = await t.call("POST", `/api/enterprise-connections/${CONNECTION}/share-users`, {
      token: owner,
      headers: companyHeaders,
      body: { user_ids: [managerId, ownerShare.user.id, partnerShare.user.id, memberId] },
    });
    expect(shared.body.data).toEqual({ shared_user_ids: [managerId, memberId], already_shared: [ownerShare.user.id], invalid_user_ids: [partnerShare.user.id] });

    // The partner's share is not mine to remove.
    const foreign = await t.call("DELETE", `/api/enterprise-connections/${CONNECTION}/users/${partnerShare.id}`, { token: owner, headers: companyHeaders });
    expect(foreign.status).toBe(404);
    const mine = await t.call("DELETE", `/api/enterprise-connections/${CONNECTION}/users/${ownerShare.id}`, { token: owner, headers: companyHeaders });
    expect(mine.status).toBe(200);
    const list = await t.call("GET", "/api/enterprise-connections", { token: owner, headers: companyHeaders });
    expect(list.body.data[0].shared_users_count).toEqual({ by_us: 2, by_them: 2 });
  });

  it("ends a connection for both sides", async () => {
    const [owner] = await t.tokensOf("owner");
    const partnerOwner = (await t.signIn(DEMO.partnerPeople.owner.email)).token;
    expect((await t.call("DELETE", `/api/enterprise-connections/${CONNECTION}`, { token: owner, headers: companyHeaders })).status).toBe(200);
    expect((await t.call("GET", "/api/enterprise-connections", { token: partnerOwner, headers: partner })).body.data).toEqual([]);
    expect((await t.call("GET", `/api/enterprise-connections/${CONNECTION}/users`, { token: owner, headers: companyHeaders })).status).toBe(404);
  });
});

describe("invitations", () => {
  it("refuses a second invitation to an address while one is pending, with the page's text", async () => {
    const [owner] = await t.tokensOf("owner");
    await invite(DEMO.users.manager.email, owner);
    const again = await t.call("POST", "/api/enterprise-connections/invite", { token: owner, headers: companyHeaders, body: { email: DEMO.users.manager.email } });
    expect([again.status, again.body.error]).toEqual([409, "Já existe um convite pendente para este email"]);
    const bad = await t.call("POST", "/api/enterprise-connections/invite", { token: owner, headers: companyHeaders, body: { email: "a@b" } });
    expect(bad.status).toBe(422);
  });

  it("limits the invitations to one address over every company", async () => {
    const [owner] = await t.tokensOf("owner");
    const statuses: number[] = [];
    for (let i = 0; i < 6; i += 1) {
      const sent = await t.call("POST", "/api/enterprise-connections/invite", { token: owner, headers: companyHeaders, body: { email: "alvo@fora.vorn.test" } });
      statuses.push(sent.status);
      if (sent.status === 200) {
        const [pending] = (await t.call("GET", "/api/enterprise-connections/invites/sent", { token: owner, headers: companyHeaders })).body.data;
        await t.call("DELETE", `/api/enterprise-connections/invites/${pending.uuid}`, { token: owner, headers: companyHeaders });
      }
    }
    expect(statuses).toEqual([200, 200, 200, 200, 200, 429]);
  });

  it("is answered only by its recipient, for a company they own other than the inviter", async () => {
    const uuid = await invite(DEMO.users.manager.email);
    const [manager, member] = await t.tokensOf("manager", "member");
    const info = await t.call("GET", `/api/enterprise-connections/invite/${uuid}`, { token: manager });
    expect(info.body.data).toMatchObject({ sender_enterprise: { name: "Demo" }, sent_by: { name: DEMO.users.owner.name } });
    // The manager owns only "Demo Filial"; "Demo" is the inviter.
    expect(info.body.data.my_enterprises.map((e: any) => e.name)).toEqual([DEMO.branch.name]);
    expect((await t.call("GET", `/api/enterprise-connections/invite/${uuid}`, { token: member })).status).toBe(404);

    const refused = await t.call("POST", `/api/enterprise-connections/invites/${uuid}/accept`, { token: manager, body: { enterprise_id: DEMO.enterprise.uuid } });
    expect(refused.status).toBe(403);
    const otherRecipient = await t.call("POST", `/api/enterprise-connections/invites/${uuid}/accept`, { token: member, body: { enterprise_id: DEMO.branch.uuid } });
    expect(otherRecipient.status).toBe(404);

    const companies = (await t.call("GET", "/api/users/all-enterprises", { token: manager })).body.data;
    const branchId = companies.enterprises.data.find((e: any) => e.uuid === DEMO.branch.uuid).id;
    expect(companies.connection_invites.data).toEqual([expect.objectContaining({ uuid, enterprise: expect.objectContaining({ name: "Demo" }), invited_by: { name: DEMO.users.owner.name } })]);
    const searched = async (text: string) =>
      (await t.call("GET", `/api/users/all-enterprises?search_connections=${encodeURIComponent(text)}`, { token: manager })).body.data.connection_invites.data.length;
    expect([await searched("dem"), await searched("parceira")]).toEqual([1, 0]);
    // Company management names the company by its numeric id.
    const accepted = await t.call("POST", `/api/enterprise-connections/invites/${uuid}/accept`, { token: manager, body: { enterprise_id: branchId } });
    expect(accepted.status).toBe(200);
    const list = await t.call("GET", "/api/enterprise-connections", { token: manager, headers: branch });
    expect(list.body.data).toEqual([expect.objectContaining({ uuid: accepted.body.data.connection_uuid, partner_enterprise: expect.objectContaining({ name: "Demo" }) })]);
    // Answered once only.
    expect((await t.call("POST", `/api/enterprise-connections/invites/${uuid}/reject`, { token: manager })).status).toBe(404);
  });

  it("lapses after seven days on the service's clock", async () => {
    const uuid = await invite(DEMO.users.manager.email);
    const [manager] = await t.tokensOf("manager");
    await t.call("POST", "/api/__test/clock", { body: { advance_seconds: 7 * 86400 - 60 } });
    expect((await t.call("GET", `/api/enterprise-connections/invite/${uuid}`, { token: manager })).status).toBe(200);
    await t.call("POST", "/api/__test/clock", { body: { advance_seconds: 120 } });
    expect((await t.call("GET", `/api/enterprise-connections/invite/${uuid}`, { token: manager })).status).toBe(404);
    const [owner] = await t.tokensOf("owner");
    const sent = await t.call("GET", "/api/enterprise-connections/invites/sent", { token: owner, headers: companyHeaders });
    expect(sent.body.data.find((i: any) => i.uuid === uuid).status).toBe("expired");
  });

  it("connects the first company of an account that signed up through it, with a chat of the two", async () => {
    const email = "nova@fora.vorn.test";
    const uuid = await invite(email);
    const other = await t.call("POST", "/api/user", { body: { name: "Outra", email: "outra@fora.vorn.test", password: "Senha1234", invite_connection_uuid: uuid } });
    expect(other.status).toBe(422);
    const created = await t.call("POST", "/api/user", { body: { name: "Nova", email, password: "Senha1234", invite_connection_uuid: uuid } });
    expect(created.status).toBe(201);
    const { token } = await t.signIn(email, "Senha1234");
    const form = new FormData();
    form.append("name", "Nova Empresa");
    const saved = (await fetch(`${t.url}/api/onboarding/enterprise`, { method: "PUT", headers: { Authorization: `Bearer ${token}` }, body: form }).then((r) =>
      r.json(),
    )) as any;
    expect(saved.auto_accepted_connection).toEqual({ partner_enterprise: { name: "Demo" }, chat_uuid: expect.any(String) });
    const scope = { "X-Enterprise-Id": saved.enterprise.uuid };
    const chat = await t.call("GET", `/api/chats/${saved.auto_accepted_connection.chat_uuid}`, { token, headers: scope });
    expect(chat.status).toBe(200);
    const list = await t.call("GET", "/api/enterprise-connections", { token, headers: scope });
    expect(list.body.data.map((c: any) => c.partner_enterprise.name)).toEqual(["Demo"]);
  });
});
