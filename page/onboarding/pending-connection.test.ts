import { beforeEach, describe, expect, it, vi } from "vitest";

const success = vi.fn();
vi.mock("../core/ui", () => ({ toast: { success: (text: string) => success(text) } }));
const { hasPendingConnection, openPendingConnectionChat, setPendingConnection } = await import("./pending-connection");

beforeEach(() => {
  success.mockClear();
  setPendingConnection(null);
});

describe("ending the onboarding in a connection's chat", () => {
  it("opens the chat once, with the toast naming the partner, and empties the notice", () => {
    const navigate = vi.fn();
    setPendingConnection({ partner_enterprise: { name: "Demo" }, chat_uuid: "41" });
    expect(hasPendingConnection()).toBe(true);
    expect(openPendingConnectionChat(navigate, "co-1")).toBe(true);
    expect(success).toHaveBeenCalledWith("Conexão com Demo estabelecida");
    expect(navigate).toHaveBeenCalledWith("/c/co-1/chat/41/messages", { replace: true });
    expect(hasPendingConnection()).toBe(false);
    expect(openPendingConnectionChat(navigate, "co-1")).toBe(false);
    expect(navigate).toHaveBeenCalledTimes(1);
  });

  it("does nothing without a connection", () => {
    const navigate = vi.fn();
    expect(openPendingConnectionChat(navigate, "co-1")).toBe(false);
    expect([navigate.mock.calls.length, success.mock.calls.length]).toEqual([0, 0]);
  });
});
