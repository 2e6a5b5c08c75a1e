import { describe, expect, it } from "vitest";
import { DEMO, useTestServer, signInEachTest, companyHeaders as scope } from "./support.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);

const as = (who: keyof typeof tokens, method: string, path: string, body?: unknown, headers: Record<string, string> = scope) =>
  t.call(method, `/api${path}`, { token: tokens[who], body, headers });
const inbox = async (who: keyof typeof tokens, query = "") => (await as(who, "GET", `/notifications?enterprise_uuid=${DEMO.enterprise.uuid}${query}`)).body.data;

describe("notification inbox", () => {
  it("pages the owner's thirty seeded records, newest first, inbox and archive apart", async () => {
    const first = await inbox("owner");
    expect(first).toMatchObject({ current_page: 1, last_page: 2, total: 30 });
    expect(first.data).toHaveLength(15);
    const dates = first.data.map((n: any) => n.created_at);
    expect([...dates].sort().reverse()).toEqual(dates);
    expect(first.data[0]).toMatchObject({ verified: false, archived: false, context: { type: expect.any(String) } });
    const archived = await inbox("owner", "&status=archived");
    expect(archived.data.every((n: any) => n.archived)).toBe(true);
    expect(archived.total).toBe(3);
    expect((await inbox("owner", "&status=inbox")).total).toBe(27);
  });

  it("verify, archive and the all-at-once forms change only the caller's records", async () => {
    const [record] = (await inbox("owner")).data;
    const other = (await inbox("manager")).data[0];
    expect((await as("manager", "POST", `/notifications/${record.id}/verify`, {})).status).toBe(404);
    expect((await as("manager", "POST", `/notifications/${record.id}/archive`, {})).status).toBe(404);
    expect((await as("owner", "POST", `/notifications/${record.id}/verify`, {})).status).toBe(200);
    expect((await inbox("owner")).data[0].verified).toBe(true);

    expect((await as("owner", "POST", "/notifications/verify-all", {})).status).toBe(200);
    expect((await inbox("owner", "&status=inbox")).data.every((n: any) => n.verified)).toBe(true);
    expect((await inbox("manager")).data.find((n: any) => n.id === other.id).verified).toBe(other.verified);

    await as("owner", "POST", "/notifications/archive-all", {});
    expect((await inbox("owner", "&status=inbox")).total).toBe(0);
    await as("owner", "POST", `/notifications/${record.id}/unarchive`, {});
    expect((await inbox("owner", "&status=inbox")).data.map((n: any) => n.id)).toEqual([record.id]);
    await as("owner", "POST", "/notifications/unarchive-all", {});
    expect((await inbox("owner", "&status=archived")).total).toBe(0);
  });

  it("refuses a company the caller does not belong to and a bad status", async () => {
    expect((await as("owner", "GET", "/notifications?enterprise_uuid=00000000-0000-4000-8000-000000000000")).status).toBe(404);
    expect((await as("owner", "GET", "/notifications?status=all")).status).toBe(422);
    expect((await t.call("GET", "/api/notifications")).status).toBe(401);
  });

  it("a mention in a chat message leaves a chat-side record for the person mentioned", async () => {
    const chats = (await as("owner", "GET", "/chats/directories")).body.data;
    const general = [...chats.favorites, ...chats.channel].find((c: any) => c.kind === "enterprise");
    const managerId = (await t.signIn(DEMO.users.manager.email)).body.user.id;
    const body = new FormData();
    body.append("content[text]", "@Marcos Gerente olha isso");
    body.append("content[mentions][]", String(managerId));
    const sent = await fetch(`${t.url}/api/chats/${general.id}/messages`, { method: "POST", headers: { Authorization: `Bearer ${tokens.owner}`, ...scope }, body });
    expect(sent.status).toBe(201);
    const [newest] = (await inbox("manager")).data;
    expect(newest).toMatchObject({ notification_type: "chat", chat_id: general.id, context: { type: "chat_mention", actor: { name: DEMO.users.owner.name } } });
  });
});

describe("notification preferences and chat levels", () => {
  it("reads defaults, merges saved fields and keeps each person's own", async () => {
    expect((await as("owner", "GET", "/user-preferences")).body.data.notifications).toEqual({});
    await as("owner", "POST", "/user-preferences", { notifications: { deliver_desktop: false, dnd: { enabled: true, start: "22:00", end: "08:00" } } });
    await as("owner", "POST", "/user-preferences", { notifications: { dnd: { days: [1, 2] } } });
    expect((await as("owner", "GET", "/user-preferences")).body.data.notifications).toEqual({
      deliver_desktop: false,
      dnd: { enabled: true, start: "22:00", end: "08:00", days: [1, 2] },
    });
    expect((await as("manager", "GET", "/user-preferences")).body.data.notifications).toEqual({});
  });

  it.each([
    [{ notifications: { dnd: { start: "25:00" } } }],
    [{ notifications: { dnd: { days: [7] } } }],
    [{ notifications: { master_enabled: false } }],
    [{ notifications: { deliver_desktop: "yes" } }],
  ])("refuses %j", async (body) => {
    expect((await as("owner", "POST", "/user-preferences", body)).status).toBe(422);
  });

  it("lists the caller's chats with levels a page at a time and sets a level only on their own chats", async () => {
    const page = (await as("member", "GET", "/user-preferences?channels_page=1&channels_per_page=2")).body.data.channels;
    expect(page.data).toHaveLength(2);
    expect(page.meta).toMatchObject({ current_page: 1, per_page: 2 });
    const chat = page.data[0];
    expect((await as("member", "PUT", `/chats/${chat.id}/notification-level`, { level: "mentions" })).status).toBe(200);
    const again = (await as("member", "GET", "/user-preferences?channels_page=1&channels_per_page=2")).body.data.channels.data[0];
    expect(again.notification_level).toBe("mentions");
    expect((await as("member", "PUT", `/chats/${chat.id}/notification-level`, { level: "loud" })).status).toBe(422);
    expect((await as("member", "PUT", "/chats/999999/notification-level", { level: "none" })).status).toBe(404);
  });
});

describe("presence", () => {
  const beat = (who: keyof typeof tokens, connection: string, state: "active" | "idle") =>
    as(who, "POST", "/presence/heartbeat", { connection_id: connection, device: "web", state });

  it("online while any connection is active, away while all are idle, offline after the goodbyes", async () => {
    expect((await beat("owner", "tab-a", "active")).body).toMatchObject({ status: "online" });
    expect((await beat("owner", "tab-b", "idle")).body).toMatchObject({ status: "online" });
    expect((await beat("owner", "tab-a", "idle")).body).toMatchObject({ status: "absent", away_type: "idle" });
    await as("owner", "POST", "/presence/disconnect", { connection_id: "tab-a" });
    expect((await as("owner", "POST", "/presence/disconnect", { connection_id: "tab-b" })).body).toMatchObject({ status: "offline" });
    expect((await as("owner", "GET", "/presence/connections")).body.data).toEqual([]);
  });

  it("keeps the manual do-not-disturb and shows the snapshot only to the company's members", async () => {
    expect((await as("owner", "POST", "/presence/dnd", { dnd: true })).body).toEqual({ dnd: true });
    const me = (await as("owner", "GET", "/auth/me")).body;
    expect(JSON.stringify(me)).toContain('"dnd":true');
    expect((await as("owner", "POST", "/presence/heartbeat", { connection_id: "", device: "web", state: "active" })).status).toBe(422);
    expect((await as("owner", "GET", "/presence/enterprise/999999")).status).toBeGreaterThanOrEqual(403);
  });
});
