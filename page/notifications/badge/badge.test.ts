import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { badgeLabel, type BadgeChat } from "./badge-label";
import { blinkText, TitleBlink } from "./title-blink";

describe("badgeLabel", () => {
  const direct = (unread: number, level?: string): BadgeChat => ({ kind: "direct", unread_messages: unread, notification_level: level });
  const channel = (unread: number, level?: string): BadgeChat => ({ kind: "channel", unread_messages: unread, notification_level: level });
  it.each<[string, BadgeChat[], string | null]>([
    ["direct count wins over channels", [direct(2), direct(1), channel(5)], "3"],
    ["only other chats give a dot", [direct(0), channel(5), { kind: "environment", unread_messages: 1 }], "●"],
    ["muted chats are left out", [direct(4, "none"), channel(2, "none")], null],
    ["mentions-only chats still count", [direct(1, "mentions")], "1"],
    ["negative counts are skipped, not subtracted", [direct(-5), direct(2), channel(-1)], "2"],
    ["a missing count is zero", [{ kind: "direct" }, { kind: "channel", unread_messages: null }], null],
    ["nothing unread clears the badge", [], null],
  ])("%s", (_name, chats, label) => {
    expect(badgeLabel(chats)).toBe(label);
  });
});

describe("TitleBlink", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    document.title = "Produto | Vorn";
  });
  afterEach(() => {
    vi.useRealTimers();
  });
  const flush = () => Promise.resolve();

  it.each([
    [1, "(1) Nova Notificação"],
    [3, "(3) Novas Notificações"],
    [98, "(98) Novas Notificações"],
    [99, "(99+) Novas Notificações"],
    [120, "(99+) Novas Notificações"],
  ])("a total of %i reads %s", (total, text) => {
    expect(blinkText(total)).toBe(text);
  });

  it("alternates every second with the base title, follows the total and restores the base at 0", () => {
    const blink = new TitleBlink();
    blink.update(3, "/c/x/e/1");
    expect(document.title).toBe("Produto | Vorn");
    vi.advanceTimersByTime(1000);
    expect(document.title).toBe("(3) Novas Notificações");
    vi.advanceTimersByTime(1000);
    expect(document.title).toBe("Produto | Vorn");
    blink.update(120, "/c/x/e/1");
    vi.advanceTimersByTime(1000);
    expect(document.title).toBe("(99+) Novas Notificações");
    blink.update(0, "/c/x/e/1");
    expect(document.title).toBe("Produto | Vorn");
    vi.advanceTimersByTime(5000);
    expect(document.title).toBe("Produto | Vorn");
    blink.dispose();
  });

  it("never starts in the chat, but one started elsewhere keeps running there", () => {
    const inChat = new TitleBlink();
    inChat.update(2, "/c/x/chat/5");
    vi.advanceTimersByTime(3000);
    expect(document.title).toBe("Produto | Vorn");
    expect(inChat.running).toBe(false);
    inChat.dispose();

    const outside = new TitleBlink();
    outside.update(1, "/c/x/e/1");
    outside.update(2, "/c/x/chat/5");
    vi.advanceTimersByTime(1000);
    expect(document.title).toBe("(2) Novas Notificações");
    outside.dispose();
    expect(document.title).toBe("Produto | Vorn");
  });

  it("takes a route's new title as the base, never its own texts", async () => {
    const blink = new TitleBlink();
    blink.update(4, "/c/x/e/1");
    vi.advanceTimersByTime(1000);
    await flush();
    document.title = "Lista | Vorn";
    await flush();
    vi.advanceTimersByTime(1000);
    await flush();
    expect(document.title).toBe("Lista | Vorn");
    document.title = "(7) Algo";
    await flush();
    blink.update(0, "/c/x/e/1");
    expect(document.title).toBe("Lista | Vorn");
    blink.dispose();
  });

  it("starting on a counted title strips the count from the base", () => {
    document.title = "(2) Quadro | Vorn";
    const blink = new TitleBlink();
    blink.update(2, "/c/x/e/1");
    blink.update(0, "/c/x/e/1");
    expect(document.title).toBe("Quadro | Vorn");
    blink.dispose();
  });
});
