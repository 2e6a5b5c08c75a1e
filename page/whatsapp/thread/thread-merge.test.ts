import { describe, expect, it } from "vitest";
import { normalizeWpMessage, type WpMessage } from "../api/wp-records";
import { buildThread } from "./thread-merge";
import { simulatedTypingMs } from "./typing-delay";

const server = (id: string, text: string, minute: number, extra: Record<string, unknown> = {}) =>
  normalizeWpMessage({ id, content: text, from_me: true, created_at: `2026-03-04T10:${String(minute).padStart(2, "0")}:00Z`, ...extra });
const local = (id: string, text: string, status: WpMessage["status"] = "pending"): WpMessage => ({
  ...normalizeWpMessage({ id, content: text, from_me: true, created_at: "2026-03-04T11:00:00Z" }),
  status,
});
const ids = (messages: WpMessage[]) => messages.map((message) => message.id);
const none = new Map();

describe("buildThread", () => {
  it("shows a text once when its push arrives before the send answer", () => {
    const thread = buildThread([server("s1", "oi", 1)], [local("tmp", "oi")], none);
    expect(ids(thread.messages)).toEqual(["s1"]);
  });

  it("hides the second of two equal texts until the service lists it too", () => {
    const pending = [local("t1", "ok"), local("t2", "ok")];
    expect(ids(buildThread([server("s1", "ok", 1)], pending, none).messages)).toEqual(["s1", "t2"]);
    expect(ids(buildThread([server("s2", "ok", 2), server("s1", "ok", 1)], pending, none).messages)).toEqual(["s1", "s2"]);
  });

  it("matches two equal texts by the id the page sent, so the unconfirmed second one stays", () => {
    const pending = [local("t1", "ok"), local("t2", "ok")];
    const echoed = server("s1", "ok", 1, { client_message_id: "t1" });
    expect(ids(buildThread([echoed], pending, none).messages)).toEqual(["s1", "t2"]);
    // A listed text without an echoed id may be this page's own, so it still uses up an equal pending copy.
    const fromPhone = server("s0", "ok", 0);
    expect(ids(buildThread([echoed, fromPhone], [local("t2", "ok")], none).messages)).toEqual(["s0", "s1"]);
    expect(ids(buildThread([server("s2", "ok", 2, { client_message_id: "t2" }), echoed], pending, none).messages)).toEqual(["s1", "s2"]);
  });

  it("keeps a failed message even when the service lists the same text", () => {
    expect(ids(buildThread([server("s1", "oi", 1)], [local("t1", "oi", "failed")], none).messages)).toEqual(["s1", "t1"]);
  });

  it("sorts oldest first and puts an undated message right after the one before it", () => {
    const undated = normalizeWpMessage({ id: "u", content: "?", created_at: "quando" });
    // Newest first, as the service pages come.
    const thread = buildThread([server("c", "3", 30), undated, server("a", "1", 10)], [], none);
    expect(ids(thread.messages)).toEqual(["a", "u", "c"]);
  });

  it("marks where the current conversation starts and keeps remembered quotes", () => {
    const quote = { quotedMessageId: "a", quotedMessage: { id: "a", isMine: false, type: "text" as const, text: "pergunta" }, text: "resposta" };
    const thread = buildThread(
      [server("b", "resposta", 20), server("a", "pergunta", 10, { is_current_conversation: false, from_me: false })],
      [],
      new Map([["b", quote]]),
    );
    expect(thread.previousConversationSeparatorIndex).toBe(1);
    expect(thread.messagesById.get("b")?.quotedMessage?.text).toBe("pergunta");
  });
});

describe("simulated typing", () => {
  it.each([[10, 1200], [20, 1600], [80, 4000], [1000, 4000]])("%i characters type for %i ms", (length, ms) =>
    expect(simulatedTypingMs("x".repeat(length))).toBe(ms),
  );
});
