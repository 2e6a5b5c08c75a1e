import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope } from "./support.js";

const t = useTestServer();
const tokens: Record<"owner" | "member", string> = { owner: "", member: "" };
let memberId = 0;

beforeEach(async () => {
  for (const who of ["owner", "member"] as const) {
    const session = await t.signIn(DEMO.users[who].email);
    tokens[who] = session.token;
    if (who === "member") memberId = session.body.user.id as number;
  }
});

const as = (who: keyof typeof tokens, method: string, path: string, body?: unknown) => t.call(method, `/api${path}`, { token: tokens[who], body, headers: scope });

async function generalOf(who: keyof typeof tokens) {
  const { body } = await as(who, "GET", "/chats/directories");
  return [...body.data.favorites, ...body.data.channel].find((chat: { name: string }) => chat.name === "Geral");
}

describe("the chat list's own state", () => {
  it("keeps each person's section order and answers it with the list", async () => {
    const style = { sort: { channel: { "12": 0, "7": 1 } } };
    expect((await as("member", "PUT", "/chats/chats-style", { chats_style: style })).body).toEqual({ data: { chats_style: style } });
    expect((await as("member", "GET", "/chats")).body.data.chats_style).toEqual(style);
    expect((await as("owner", "GET", "/chats")).body.data.chats_style).toBeNull();
    expect((await as("member", "PUT", "/chats/chats-style", { chats_style: { sort: { other: {} } } })).status).toBe(422);
    expect((await as("member", "PUT", "/chats/chats-style", { chats_style: { sort: { channel: { "a;b": 1 } } } })).status).toBe(422);
  });

  it("sets favourite, hidden and reaction to the state asked for, so a repeated request changes nothing", async () => {
    const general = await generalOf("member");
    for (let i = 0; i < 2; i++) expect((await as("member", "POST", `/chats/${general.id}/favorite`, { favorite: true })).body).toEqual({ data: { is_favorite: true } });
    expect((await as("member", "POST", `/chats/${general.id}/favorite`, {})).status).toBe(422);
    for (let i = 0; i < 2; i++) expect((await as("member", "POST", `/chats/${general.id}/toggle-list`, { hidden: true })).body.data.action).toBe("hidden");
    expect((await as("member", "POST", `/chats/${general.id}/toggle-list`, { hidden: false })).body.data.action).toBe("shown");

    const [first] = (await as("member", "GET", `/chats/${general.id}/messages`)).body.data.paginate.data;
    const react = (reacted: boolean) => as("member", "POST", `/chats/messages/${first.id}/reactions`, { emoji: "🎉", reacted });
    await react(true);
    expect((await react(true)).body.data.reactions["🎉"]).toEqual([{ id: memberId, name: DEMO.users.member.name }]);
    expect((await react(false)).body.data.reactions["🎉"]).toBeUndefined();
    expect((await react(false)).status).toBe(200);
  });
});

