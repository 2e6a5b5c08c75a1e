import { describe, expect, it } from "vitest";
import { isChatSide, notificationClass, notificationSchemas } from "../inbox/records";
import { alertKey, EventIdMemory, RecentAlerts } from "./alert-memory";
import { chatAlertTexts, decideChatAlert, messagePreview, readChatMessageEvent, type ChatAlertState } from "./chat-alert";
import { extractMentions, mentionsUser } from "./mentions";
import { companyRoute } from "./notification-rules";

const recordOf = (notification_type: string, type?: string) => notificationSchemas().notificationRecordSchema.parse({ id: 1, notification_type, context: type ? { type } : {} });

describe("notification class and the inbox's hidden records", () => {
  it.each([
    ["card", "whatsapp_lead_message", "whatsapp_lead", false],
    ["chat", "whatsapp_lead_message", "whatsapp_lead", false],
    ["card", "card_mention", "mention", true],
    ["card", "COMMENT_MENTION", "mention", true],
    ["card", "note_mention", "mention", true],
    ["chat", "chat_mention", "chat_only", true],
    ["card", "message_received", "chat_only", true],
    ["Chat", undefined, "chat_only", true],
    ["card", "responsable_card", "system", false],
    ["environment", "promoted", "system", false],
    ["enterprise_invite", undefined, "system", false],
  ])("%s / %s is %s (hidden: %s)", (notificationType, type, expected, hidden) => {
    const record = recordOf(notificationType, type);
    expect(notificationClass(record)).toBe(expected);
    expect(isChatSide(record)).toBe(hidden);
  });
});

describe("mentionsUser", () => {
  const doc = (url: string) => JSON.stringify([{ type: "p", children: [{ type: "a", url, id: "m1", children: [{ text: "@Ana" }] }] }]);
  it.each([
    ["plain @name at the end of a text, with an accent", "falou com @André", 7, "André", true, true],
    ["a longer name is not the user", "oi @Andréa", 7, "André", true, false],
    ["@todos at the start, broadcast", "@todos reunião", 7, "Ana", true, true],
    ["@todos without the broadcast flag", "@todos reunião", 7, "Ana", false, false],
    ["@all case-insensitive", "ok @ALL", 7, "Ana", true, true],
    ["@ inside a word does not count", "email@todos.com", 7, "Ana", true, false],
    ["the user id after @", "cc @7", 7, "Ana", true, true],
    ["another id", "cc @71", 7, "Ana", true, false],
    ["special characters in the name are literal", "oi @Ana (RH)", 7, "Ana (RH)", true, true],
    ["a rich-text mention of the user", doc("user:7"), 7, "Ana", true, true],
    ["a rich-text mention of someone else, even naming the user in text", doc("user:8"), 7, "Ana", true, false],
    ["a rich-text @here with broadcast", doc("user:here"), 7, "Ana", true, true],
    ["a rich-text @here without broadcast", doc("user:here"), 7, "Ana", false, false],
    ["no text", "", 7, "Ana", true, false],
  ])("%s", (_name, text, id, name, broadcast, expected) => {
    expect(mentionsUser(text, id, name, broadcast)).toBe(expected);
  });

  it("extracts mentions depth-first, skipping unreadable ids", () => {
    const json = JSON.stringify([
      { type: "p", children: [{ type: "a", url: "user:3", id: "x", children: [{ text: "@Bia" }] }, { type: "a", url: "user:abc", children: [] }] },
      { type: "p", children: [{ type: "a", url: "user:channel", children: [{ text: "@canal" }] }] },
    ]);
    expect(extractMentions(json)).toEqual([
      { type: "mention", value: "@Bia", user_id: 3, id: "x" },
      { type: "mention", value: "@canal", user_id: "channel", id: "" },
    ]);
    expect(extractMentions("{}")).toEqual([]);
  });
});

const base: ChatAlertState = {
  userId: 7,
  userName: "Ana",
  manualDnd: false,
  deliverDesktop: undefined,
  scheduleOpen: false,
  escalated: false,
  cachedLevel: undefined,
  pathname: "/c/co/home",
  windowActive: true,
  chatPath: "/c/co/chat/5/messages",
};
const message = (over: Record<string, unknown> = {}, top: Record<string, unknown> = {}) =>
  readChatMessageEvent({ data: { chat_id: 5, last_message: { id: 90, author: { id: 8, name: "Bruno" }, content: { text: "bom dia" }, ...over }, ...top } })!;

describe("chat alert decision", () => {
  it.each([
    ["a plain message alerts", message(), {}, "alert"],
    ["manual do-not-disturb", message(), { manualDnd: true }, "manual-dnd"],
    ["desktop delivery off", message(), { deliverDesktop: false }, "desktop-off"],
    ["the schedule is open", message(), { scheduleOpen: true }, "schedule"],
    ["level none holds a plain message", message({}, { notification_level: "none" }), {}, "level-none"],
    ["level none lets a direct mention through", message({ content: { text: "@Ana veja" } }, { notification_level: "none" }), {}, "alert"],
    ["level none ignores @todos", message({ content: { text: "@todos veja" } }, { notification_level: "none" }), {}, "level-none"],
    ["level mentions lets @todos through", message({ content: { text: "@todos veja" } }, { notification_level: "mentions" }), {}, "alert"],
    ["level mentions holds a plain message", message({}, { notification_level: "mentions" }), {}, "level-mentions"],
    ["the cached level applies when the payload has none", message(), { cachedLevel: "none" as const }, "level-none"],
    ["a reply in the user's thread alerts in a muted chat", message({ parent: { id: 1, author: { id: 7 } } }, { notification_level: "none" }), {}, "alert"],
    ["a reply where the user took part alerts in a muted chat", message({ parent: { id: 1, author: { id: 9 } } }, { notification_level: "none", thread_participants: ["7"] }), {}, "alert"],
    ["a mention by id beside the text", message({ mentions: [{ user_id: 7 }] }, { notification_level: "mentions" }), {}, "alert"],
    ["the chat is open and focused", message(), { pathname: "/c/co/chat/5/messages" }, "chat-open"],
    ["the chat is open in a background window", message(), { pathname: "/c/co/chat/5/messages", windowActive: false }, "alert"],
    ["active on mobile with the window in the background", message({}, { active_on_mobile: true }), { windowActive: false }, "other-device"],
    ["active on mobile with the window focused", message({}, { active_on_mobile: true }), {}, "alert"],
    ["the service alerts instead", message(), { escalated: true }, "escalated"],
  ] as [string, ReturnType<typeof message>, Partial<ChatAlertState>, string][])("%s", (_name, event, state, expected) => {
    expect(decideChatAlert(event, { ...base, ...state })).toBe(expected);
  });

  it.each([
    ["direct", "Bia", "Bruno", undefined, "Bruno", "bom dia"],
    ["channel", "geral", "Bruno", undefined, "# geral", "Bruno: bom dia"],
    ["environment", "Produto", "Bruno", undefined, "Ambiente · Produto", "Bruno: bom dia"],
    ["enterprise", "Geral", "Bruno", "Filial", "Empresa · Geral · Filial", "Bruno: bom dia"],
    ["channel", undefined, "Bruno", undefined, "Nova mensagem 🚀", "Bruno: bom dia"],
    ["connect", "Parceiro", "Bruno", "Acme", "Bruno · Acme", "bom dia"],
  ])("texts of a %s chat", (kind, chatName, author, companyLabel, title, body) => {
    expect(chatAlertTexts({ kind, chatName, author, preview: "bom dia", companyLabel })).toEqual({ title, body });
  });

  it("cuts the preview at 100 characters and names a file without text", () => {
    expect(messagePreview(message({ content: { text: "x".repeat(120) } }))).toBe(`${"x".repeat(100)}…`);
    expect(messagePreview(message({ content: { text: "" } }))).toBe("📎 Enviou um arquivo");
  });
});

describe("alert memories", () => {
  it("keeps the newest 50 event ids", () => {
    const memory = new EventIdMemory(50);
    for (let i = 0; i < 51; i += 1) memory.seen(String(i));
    expect(memory.seen("50")).toBe(true);
    expect(memory.seen("0")).toBe(false);
  });

  it("holds a route for 15 seconds; an empty key is never recent", () => {
    let now = 0;
    const recent = new RecentAlerts(() => now);
    const key = alertKey("/c/co/chat/5/messages?jumpTo=90", "90");
    expect(recent.recent(key)).toBe(false);
    now = 14_999;
    expect(recent.recent(key)).toBe(true);
    now = 30_000;
    expect(recent.recent(key)).toBe(false);
    expect(recent.recent(alertKey(null, null))).toBe(false);
    expect(recent.recent(alertKey(null, null))).toBe(false);
  });

  it("makes pushed routes absolute and drops ones that would leave the site", () => {
    expect(companyRoute("chat/5/messages", "co")).toBe("/c/co/chat/5/messages");
    expect(companyRoute("/c/other/k", "co")).toBe("/c/other/k");
    expect(companyRoute("chat/5", undefined)).toBeNull();
  });
});
