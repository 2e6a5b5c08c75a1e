import { describe, expect, it } from "vitest";
import type { ChatList, ChatSummary } from "../api/chat-records";
import { directoryItems, hiddenItems, matchesVariant, peopleGroups, pendingInviteCount } from "./directory-items";

const chat = (id: string, kind: ChatSummary["kind"], name: string, extra: Partial<ChatSummary> = {}): ChatSummary => ({ id, kind, name, ...extra });
const lists = (over: Partial<ChatList> = {}): ChatList => ({ favorites: [], channel: [], environments: [], directs: [], connections: [], ...over });

describe("directory variants", () => {
  const shared = { is_shared: true, enterprises: [{ id: 9 }] };
  it.each([
    [chat("1", "direct", "Ana"), ["people"]],
    [chat("2", "environment", "Vendas"), ["environments"]],
    [chat("3", "channel", "geral"), ["channels"]],
    [chat("4", "enterprise", "Empresa"), ["channels"]],
    [chat("5", "channel", "parceiros", shared), ["connections"]],
    [chat("6", "connect", "x", { is_shared: true, enterprises: [] }), []],
  ])("%o belongs to %o", (entry, variants) => {
    expect((["people", "environments", "channels", "connections"] as const).filter((v) => matchesVariant(entry, v))).toEqual(variants);
  });
});

describe("directory merge and order", () => {
  it("merges by id with later sources winning, favourites first, then pt-BR order", () => {
    const answer = lists({
      favorites: { directs: [chat("1", "direct", "Zeca")], environments: [], channel: [], connections: [] },
      directs: [chat("1", "direct", "Zeca", { members_count: 2 }), chat("2", "direct", "Álvaro"), chat("3", "direct", "bruno")],
    });
    const map = { "2": chat("2", "direct", "Álvaro", { status: "online" }), "9": chat("9", "channel", "fora") };
    const items = directoryItems(answer, map, "people");
    expect(items.map((c) => c.name)).toEqual(["Zeca", "Álvaro", "bruno"]);
    expect(items[0]).toMatchObject({ is_favorite: true, members_count: 2 });
    expect(items[1]).toMatchObject({ status: "online" });
  });

  it("skips entries without an id", () => {
    expect(directoryItems(lists({ channel: [{ id: "", kind: "channel", name: "sem id" } as ChatSummary] }), {}, "channels")).toEqual([]);
  });

  it("offers hidden chats from both forms of favourites, never those in the sidebar", () => {
    const hiddenFavourite = chat("7", "channel", "oculto favorito", { is_favorite: true });
    const objectForm = lists({ favorites: { directs: [], environments: [], channel: [hiddenFavourite], connections: [] }, channel: [chat("8", "channel", "visível")] });
    expect(hiddenItems(objectForm, { "8": chat("8", "channel", "visível") }, "channels").map((c) => c.id)).toEqual(["7"]);
    expect(hiddenItems(lists({ favorites: [hiddenFavourite] }), {}, "channels").map((c) => c.id)).toEqual(["7"]);
  });

  it("groups partner people after the company's and counts only pending invites", () => {
    const groups = peopleGroups([chat("1", "direct", "Ana"), chat("2", "direct", "Bia", { is_external: true })]);
    expect(groups.company.map((c) => c.id)).toEqual(["1"]);
    expect(groups.partners.map((c) => c.id)).toEqual(["2"]);
    expect(peopleGroups([chat("1", "direct", "Ana")]).partners).toEqual([]);
    expect(peopleGroups([chat("1", "direct", "Ana")]).partnerPeople).toEqual([]);
    expect(pendingInviteCount([{ status: "pending" }, { status: "accepted" }, { status: "pending" }, {}])).toBe(2);
  });

  it("puts the people shared through a connection in the partner group, once, with or without a chat", () => {
    const shared = [
      { id: 21, name: "Pedro Parceiro", origin_enterprise: { name: "Parceira" } },
      { id: 20, name: "Paula Parceira", origin_enterprise: { name: "Parceira" } },
    ];
    const groups = peopleGroups([chat("1", "direct", "Ana", { contact_user_id: 5 }), chat("2", "direct", "Paula Parceira", { contact_user_id: 20 })], shared);
    expect(groups.company.map((c) => c.id)).toEqual(["1"]);
    expect(groups.partners.map((c) => c.id)).toEqual(["2"]);
    expect(groups.partnerPeople.map((p) => p.id)).toEqual([21]);
  });
});
