import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, render } from "@testing-library/react";
import { useEffect, type ReactNode } from "react";
import { MemoryRouter, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AuthContext, type AuthContextValue } from "../auth";
import { EnterpriseContext, type EnterpriseContextValue } from "../companies";
import type { ChatList, ChatSummary } from "./api/chat-records";
import { CATCH_UP_GATHER_MS, ChatProvider, TYPING_TTL_MS } from "./ChatProvider";
import { useChatContext, type ChatContextValue } from "./chat-context";
import { CHATS_KEY, CURRENT_CHAT_KEY } from "./chat-storage";

type Handlers = Record<string, (payload: unknown) => void>;
const bound = vi.hoisted(() => ({ company: {} as Handlers, companyUser: {} as Handlers, subscribed: undefined as (() => void) | undefined }));
const toasts = vi.hoisted(() => ({ info: vi.fn(), error: vi.fn() }));

vi.mock("../core/push", async (original) => ({
  ...(await original<typeof import("../core/push")>()),
  useCompanyChannel: (_id: unknown, handlers: Handlers) => {
    bound.company = handlers;
  },
  useCompanyUserChannel: (_company: unknown, _user: unknown, handlers: Handlers, options?: { onSubscribed?: () => void }) => {
    bound.companyUser = handlers;
    bound.subscribed = options?.onSubscribed;
  },
}));
vi.mock("../core/ui/toast", () => ({ toast: toasts }));

const COMPANY_A = { id: 5, uuid: "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b" };
const COMPANY_B = { id: 6, uuid: "9f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5c" };
const ME = { id: 3, name: "Mariana", dnd: false };

let seen: ChatContextValue;
let path = "";
function Probe() {
  const value = useChatContext();
  const location = useLocation();
  useEffect(() => {
    seen = value;
    path = location.pathname;
  });
  return null;
}

function tree(company: { id: number; uuid: string } | null, start = "/c/x/chat") {
  const queryClient = new QueryClient();
  const enterprise = { enterprise: company } as unknown as EnterpriseContextValue;
  const auth = { user: ME } as unknown as AuthContextValue;
  return (
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={[start]}>
        <AuthContext.Provider value={auth}>
          <EnterpriseContext.Provider value={enterprise}>
            <ChatProvider>
              <Probe />
            </ChatProvider>
          </EnterpriseContext.Provider>
        </AuthContext.Provider>
      </MemoryRouter>
    </QueryClientProvider>
  );
}

const summary = (id: string, extra: Record<string, unknown> = {}): ChatSummary => ({ id, kind: "channel", name: `Canal ${id}`, unread_messages: 0, ...extra });
const list = (lists: Partial<ChatList>): ChatList => ({ favorites: [], channel: [], environments: [], directs: [], connections: [], chats_style: null, ...lists }) as ChatList;
const event = (name: string, data: unknown, on: "companyUser" | "company" = "companyUser") => act(() => bound[on][name]!(data));

beforeEach(() => {
  sessionStorage.clear();
  toasts.info.mockClear();
});
afterEach(() => vi.useRealTimers());

describe("the chats map", () => {
  it("comes back from session storage before the list answers, and a company switch empties it", () => {
    sessionStorage.setItem(CHATS_KEY, JSON.stringify({ enterprise_id: COMPANY_A.id, value: { "1": summary("1", { unread_messages: 4 }) } }));
    sessionStorage.setItem(CURRENT_CHAT_KEY, JSON.stringify({ enterprise_id: COMPANY_A.id, value: { ...summary("1"), participants: [], settings: {} } }));
    const view = render(tree(COMPANY_A));
    expect(Object.keys(seen.chats)).toEqual(["1"]);
    expect(seen.currentChat?.id).toBe("1");
    expect(seen.unreadTotal).toBe(4);
    view.rerender(tree(COMPANY_B));
    expect(seen.chats).toEqual({});
    expect(seen.currentChat).toBeNull();
    expect(sessionStorage.getItem(CHATS_KEY)).toBeNull();
    expect(sessionStorage.getItem(CURRENT_CHAT_KEY)).toBeNull();
  });

  it("drops a stored map of another company", () => {
    sessionStorage.setItem(CHATS_KEY, JSON.stringify({ enterprise_id: COMPANY_B.id, value: { "1": summary("1") } }));
    render(tree(COMPANY_A));
    expect(seen.chats).toEqual({});
  });

  it("is replaced by the list: favourites marked, muted chats left out of the total", () => {
    render(tree(COMPANY_A));
    act(() =>
      seen.populateFromList(
        list({
          favorites: { directs: [summary("1", { unread_messages: 2 })], environments: [], channel: [] },
          channel: [summary("1"), summary("2", { unread_messages: 5, notification_level: "none" }), { name: "sem id" } as never],
          directs: [summary("3", { unread_messages: 3 }), summary("4")],
        }),
      ),
    );
    expect(Object.keys(seen.chats).sort()).toEqual(["1", "2", "3", "4"]);
    expect(seen.chats["1"]?.is_favorite).toBe(true);
    expect(seen.chats["2"]?.is_favorite).toBe(false);
    expect(seen.totalUnreadMessages()).toBe(5);
    expect(JSON.parse(sessionStorage.getItem(CHATS_KEY)!).enterprise_id).toBe(COMPANY_A.id);
    // a late answer for another company changes nothing
    act(() => seen.populateFromList(list({ channel: [summary("9")] }), COMPANY_B.id));
    expect(seen.chats["9"]).toBeUndefined();
  });

  it("reads the list again once after the channels' confirmations: what came before them was told to no one", () => {
    vi.useFakeTimers();
    const invalidate = vi.spyOn(QueryClient.prototype, "invalidateQueries");
    render(tree(COMPANY_A));
    invalidate.mockClear();
    const reads = () => invalidate.mock.calls.filter(([filters]) => JSON.stringify(filters) === JSON.stringify({ queryKey: ["chats"] })).length;
    // the user's channel and the company user's channel, a moment apart
    act(() => bound.subscribed!());
    act(() => vi.advanceTimersByTime(CATCH_UP_GATHER_MS / 2));
    act(() => bound.subscribed!());
    act(() => vi.advanceTimersByTime(CATCH_UP_GATHER_MS - 1));
    expect(reads()).toBe(0);
    act(() => vi.advanceTimersByTime(1));
    expect(reads()).toBe(1);
    invalidate.mockRestore();
    vi.useRealTimers();
  });

  it("never takes in a chat of another company", () => {
    const fetchSpy = vi.spyOn(globalThis, "fetch");
    render(tree(COMPANY_A));
    act(() => seen.updateChat({ id: "77", unread_messages: 1 }, COMPANY_B.uuid));
    expect(seen.chats["77"]).toBeUndefined();
    expect(fetchSpy).not.toHaveBeenCalled();
    fetchSpy.mockRestore();
  });
});

describe("company-user events", () => {
  it("a membership added twice gives one entry and two notices", () => {
    render(tree(COMPANY_A));
    event("chat.membership.added", { data: summary("8") });
    event("chat.membership.added", { data: summary("8") });
    expect(Object.keys(seen.chats)).toEqual(["8"]);
    expect(toasts.info).toHaveBeenCalledTimes(2);
    expect(toasts.info).toHaveBeenLastCalledWith("Você foi adicionado a Canal 8");
  });

  it("a removal compares whole path segments", () => {
    render(tree(COMPANY_A, "/c/x/chat/123/files"));
    act(() => seen.populateFromList(list({ channel: [summary("12"), summary("123")] })));
    event("chat.membership.removed", { data: { chat_id: 12, reason: "removed" } });
    expect(path).toBe("/c/x/chat/123/files");
    expect(seen.chats["12"]).toBeUndefined();
    expect(toasts.info).toHaveBeenLastCalledWith("Você foi removido de Canal 12");
    event("chat.membership.removed", { data: { chat_id: "123", reason: "visibility_changed" } });
    expect(path).toBe("/c/x/chat");
    expect(toasts.info).toHaveBeenLastCalledWith("O canal Canal 123 agora é privado");
  });

  it("typing expires 7 seconds after the last signal and ignores the user's own", () => {
    vi.useFakeTimers();
    render(tree(COMPANY_A));
    event("chat.user.typing", { data: { chat_id: 4, user_id: ME.id, user_name: "Eu", is_typing: true } });
    expect(seen.typingByChatId).toEqual({});
    event("chat.user.typing", { data: { chat_id: 4, user_id: 9, user_name: "Ana", is_typing: true } });
    act(() => vi.advanceTimersByTime(5_000));
    event("chat.user.typing", { data: { chat_id: 4, user_id: "9", user_name: "Ana", is_typing: true } });
    expect(seen.typingByChatId["4"]).toEqual([{ id: 9, name: "Ana" }]);
    act(() => vi.advanceTimersByTime(TYPING_TTL_MS - 1));
    expect(seen.typingByChatId["4"]).toHaveLength(1);
    act(() => vi.advanceTimersByTime(1));
    expect(seen.typingByChatId).toEqual({});
  });

  it("a favourite toggled reaches the map and the open chat", () => {
    render(tree(COMPANY_A));
    act(() => seen.populateFromList(list({ channel: [summary("5")] })));
    act(() => seen.setCurrentChat({ ...summary("5"), participants: [], settings: { visibility: "public", only_admins_can_post: false } } as never));
    event("chat.favorite.toggled", { chat_id: 5, is_favorite: true });
    expect(seen.chats["5"]?.is_favorite).toBe(true);
    expect(seen.currentChat?.is_favorite).toBe(true);
  });
});

describe("presence", () => {
  it("finds a direct chat without a contact id by its name", () => {
    render(tree(COMPANY_A));
    act(() => seen.populateFromList(list({ directs: [summary("7", { kind: "direct", name: "Ana", status: "offline" })] })));
    event("toggle.user.status", { user_id: 9, user_name: "Ana", status: "online" }, "company");
    expect(seen.chats["7"]?.status).toBe("online");
  });
});

describe("outside the provider", () => {
  it("says so", () => {
    function Bare(): ReactNode {
      useChatContext();
      return null;
    }
    vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => render(<Bare />)).toThrow("useChatContext must be used within a ChatProvider");
  });
});
