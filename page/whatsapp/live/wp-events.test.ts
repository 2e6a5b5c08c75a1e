import { QueryClient } from "@tanstack/react-query";
import { beforeEach, describe, expect, it } from "vitest";
import { cardWpStatusKey, whatsappKeys } from "../api/wp-keys";
import { normalizeWpContact, type WireRecord, type WpContactPage, type WpThreadPage } from "../api/wp-records";
import type { ContactData, ThreadData } from "./thread-cache";
import { companyEffects, conversationEffects, environmentEffects, type WpView } from "./wp-events";

const CARD = whatsappKeys.cardMessages(10);
const THREAD = whatsappKeys.contactMessages(3, "c-1");
const LIST = whatsappKeys.paginatedContacts("open", "");

function thread(messages: WireRecord[]): ThreadData {
  const page: WpThreadPage = { data: { messages, conversations: [{ id: 5, status: "resolved", is_current: true, resolved_at: "x" }] } };
  return { pages: [page], pageParams: [undefined] };
}

function list(rows: WireRecord[]): ContactData {
  const page: WpContactPage = { data: rows.map((row) => normalizeWpContact(row)), meta: { current_page: 1, last_page: 1 } };
  return { pages: [page], pageParams: [1] };
}

let client: QueryClient;
let view: WpView;
const messagesOf = (key: readonly string[]) => client.getQueryData<ThreadData>(key)!.pages[0]!.data.messages;
const rowOf = (id: string) => client.getQueryData<ContactData>(LIST)!.pages[0]!.data.find((row) => row.id === id)!;
const conversation = () => conversationEffects(client, () => view);

beforeEach(() => {
  client = new QueryClient();
  view = { conversationId: 5, cardId: 10, environmentId: 3, contactId: "c-1" };
  client.setQueryData(CARD, thread([{ id: "m1", status: "read", from_me: true, content: "oi" }]));
  client.setQueryData(THREAD, thread([{ id: "m1", status: "read", from_me: true, content: "oi" }]));
  client.setQueryData(
    LIST,
    list([
      { id: "c-1", unread: 5, active_conversation: { id: 5, wp_number_id: 1 }, last_message: { direction: "sent", status: "delivered" } },
      { id: "c-2", unreadcount: 5, activeconversation: { id: 6, wpnumberid: 1 } },
    ]),
  );
});

describe("conversation events", () => {
  it("puts a received message first once, reopens the conversation and touches the row", () => {
    const received = { message: { id: "m2", content: "olá", type: "text", created_at: "2026-01-01" }, contact: { id: "c-1" }, conversation: { card_id: 10 } };
    conversation()["wp.message.received"](received);
    conversation()["wp.message.received"](received);
    expect(messagesOf(CARD).map((message) => message.id)).toEqual(["m2", "m1"]);
    expect(messagesOf(THREAD)[0]).toMatchObject({ id: "m2", from_me: false });
    expect(client.getQueryData<ThreadData>(THREAD)!.pages[0]!.data.conversations![0]).toMatchObject({ status: "open", resolved_at: null });
    expect(rowOf("c-1").last_message).toMatchObject({ content: "olá", direction: "received", lastmessageat: "2026-01-01" });
    expect(rowOf("c-1").card_id).toBe(10);
  });

  it("merges a sent event for a known message in place, and puts one from another device first", () => {
    conversation()["wp.message.sent"]({ message: { id: "m1", edited_at: "e" }, contact: { id: "c-1" } });
    expect(messagesOf(CARD)).toEqual([{ id: "m1", status: "read", from_me: true, content: "oi", edited_at: "e" }]);
    conversation()["wp.message.sent"]({ message: { id: "m9", content: "do celular" }, contact: { id: "c-1" } });
    expect(messagesOf(CARD)[0]).toMatchObject({ id: "m9", from_me: true });
    expect(rowOf("c-1").last_message).toMatchObject({ content: "do celular", direction: "sent" });
  });

  it.each([
    ["sent", "read"],
    ["pending", "read"],
    ["failed", "failed"],
  ])("a late sent event carrying %s over read leaves %s, with its other fields merged", (status, expected) => {
    conversation()["wp.message.sent"]({ message: { id: "m1", status, content: "oi!" }, contact: { id: "c-1" } });
    expect(messagesOf(THREAD)[0]).toMatchObject({ status: expected, content: "oi!" });
  });

  it.each([
    ["delivered", undefined, "read", null],
    ["sent", undefined, "read", null],
    ["failed", "no credit", "failed", "no credit"],
  ])("a receipt %s over read leaves %s", (status, error, expected, expectedError) => {
    conversation()["wp.message.status_updated"]({ message_id: "m1", new_status: status, error_message: error });
    expect(messagesOf(CARD)[0]).toMatchObject({ status: expected });
    expect(messagesOf(CARD)[0]!.error_message ?? null).toBe(expectedError);
  });

  it("replaces the error of a message failing again", () => {
    conversation()["wp.message.status_updated"]({ message_id: "m1", new_status: "failed", error_message: "a" });
    conversation()["wp.message.status_updated"]({ message_id: "m1", new_status: "failed", error_message: "b" });
    expect(messagesOf(THREAD)[0]).toMatchObject({ status: "failed", error_message: "b" });
  });

  it("moves the row's outgoing tick only forward", () => {
    conversation()["wp.message.status_updated"]({ message_id: "m1", conversation_id: 5, new_status: "sent" });
    expect(rowOf("c-1").last_message?.status).toBe("delivered");
    conversation()["wp.message.status_updated"]({ message_id: "m1", conversation_id: "5", new_status: "read" });
    expect(rowOf("c-1").last_message?.status).toBe("read");
  });

  it("rewrites the newest message on an edit", () => {
    conversation()["wp.message.edited"]({ content: "corrigido", conversation_id: 5 });
    expect(messagesOf(CARD)[0]!.content).toBe("corrigido");
    expect(rowOf("c-1").last_message?.content).toBe("corrigido");
  });

  it("ignores a backfill of another conversation", () => {
    conversation()["wp.messages.backfilled"]({ conversation_id: 99 });
    expect(client.getQueryState(CARD)!.isInvalidated).toBe(false);
    conversation()["wp.messages.backfilled"]({ conversation_id: 5 });
    expect(client.getQueryState(CARD)!.isInvalidated).toBe(true);
  });
});

describe("company and environment events", () => {
  const company = () => companyEffects(client, () => view);

  it.each([
    ["the contact on screen takes the service's count", "c-1", { unread_count: 1 }, 1],
    ["the contact on screen without a count reads 0", "c-1", {}, 0],
    ["another contact with a stale count adds one", "c-2", { unread_count: 2 }, 6],
  ])("%s", (_name, id, conversationFields, expected) => {
    company()["wp.conversation.new_message"]({
      contact: { id, name: "Novo nome" },
      conversation: conversationFields,
      last_message: { direction: "received", type: "text", content: "oi" },
    });
    expect(rowOf(id)).toMatchObject({ unread: expected, unreadcount: expected, name: "Novo nome" });
  });

  it("refetches the list for a contact no page holds", () => {
    company()["wp.conversation.new_message"]({ contact: { id: "c-77" } });
    expect(client.getQueryState(LIST)!.isInvalidated).toBe(true);
  });

  it("marks a deleted card's row and drops its column at once", () => {
    client.setQueryData(LIST, list([{ id: "c-1", card_id: 10, pipeline: { id: 1, name: "Novo" } }]));
    environmentEffects(client)["card.deleted"]({ card_id: "10" });
    expect(rowOf("c-1")).toMatchObject({ pipeline: null, card_deleted: true });
    expect(rowOf("c-1").card_deleted_at).toBeTruthy();
  });

  it("stores the card's WhatsApp status", () => {
    environmentEffects(client)["card.whatsapp.status"]({ card_id: 10, status: "valid", phone: "5511" });
    expect(client.getQueryData(cardWpStatusKey(10))).toEqual({ card_id: 10, status: "valid", phone: "5511" });
    expect(client.getQueryState(CARD)!.isInvalidated).toBe(true);
  });
});
