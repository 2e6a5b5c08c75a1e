import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { describe, expect, it, vi } from "vitest";
import { ApiError } from "../core/api";
import type { ChatDetail } from "./api/chat-records";
import { ChatContext, type ChatContextValue } from "./chat-context";
import { applyCurrentChatEvent } from "./chat-state";
import { useChatChannel, useChatLoader } from "./useChatWS";

type Listener = (data: unknown) => void;
const channels = vi.hoisted(() => ({ bound: new Map<string, Listener[]>(), retained: [] as string[], released: [] as string[] }));
const toasts = vi.hoisted(() => ({ error: vi.fn(), info: vi.fn() }));
const getChat = vi.hoisted(() => vi.fn());

vi.mock("../core/push", async (original) => ({
  ...(await original<typeof import("../core/push")>()),
  retainChannel: (name: string) => {
    channels.retained.push(name);
    return {
      bind: (event: string, listener: Listener) => channels.bound.set(event, [...(channels.bound.get(event) ?? []), listener]),
      unbind: (event: string, listener: Listener) => channels.bound.set(event, (channels.bound.get(event) ?? []).filter((l) => l !== listener)),
    };
  },
  releaseChannel: (name: string) => channels.released.push(name),
}));
vi.mock("../core/ui/toast", () => ({ toast: toasts }));
vi.mock("./api/chat-service", () => ({ chatService: { getChat } }));

const chat = (extra: Partial<ChatDetail> = {}): ChatDetail =>
  ({
    id: "12",
    kind: "channel",
    name: "Produto",
    participants: [
      { user: { id: 1, name: "Ana", email: "" }, role: "owner" },
      { user: { id: 2, name: "Bia", email: "" }, role: "member" },
    ],
    settings: { visibility: "public", only_admins_can_post: false },
    ...extra,
  }) as ChatDetail;

describe("events of the open chat's channel", () => {
  it.each([
    ["chat.member.role.updated", { chat_id: "12", user_id: 2, role: "admin" }, (c: ChatDetail) => c.participants[1]?.role, "admin"],
    ["chat.settings.updated", { chat_id: 12, settings: { only_admins_can_post: true } }, (c: ChatDetail) => c.settings, { visibility: "public", only_admins_can_post: true }],
    ["chat.member.added", { chat_id: 12, participants: [{ user: { id: 2, name: "Bia" } }, { user: { id: 3, name: "Caio" } }] }, (c: ChatDetail) => c.participants.map((p) => p.user?.id), [1, 2, 3]],
    ["chat.member.added", { chat_id: 12, participant: { user: { id: 1, name: "Ana" } } }, (c: ChatDetail) => c.participants.length, 2],
    ["chat.member.left", { chat_id: 12, user_id: 2 }, (c: ChatDetail) => c.participants.map((p) => p.user?.id), [1]],
    ["chat.system.event", { chat_id: 12, system: { kind: "chat_renamed", new_value: "Produto 2" } }, (c: ChatDetail) => c.name, "Produto 2"],
    ["chat.system.event", { chat_id: 12, system: { kind: "chat_description_updated" } }, (c: ChatDetail) => c.description, null],
    ["chat.member.removed", { chat_id: 99, user_id: 2 }, (c: ChatDetail) => c.participants.length, 2],
  ] as const)("%s %j", (event, data, read, expected) => {
    expect(read(applyCurrentChatEvent(chat(), event, data as Record<string, unknown>)!)).toEqual(expected);
  });
});

describe("useChatChannel", () => {
  it("binds the tagged channel once, calls the newest handlers and releases on leaving", () => {
    const seen: string[] = [];
    function Bind({ label }: { label: string }) {
      useChatChannel("private-chat.12", { "chat.message.sent": ((payload: { data: { id: string } }) => seen.push(`${label}:${payload.data.id}`)) as never });
      return null;
    }
    const view = render(<Bind label="first" />);
    view.rerender(<Bind label="second" />);
    expect(channels.retained).toEqual(["private-dev.chat.12"]);
    for (const listener of channels.bound.get("chat.message.sent") ?? []) listener({ data: { id: "7" } });
    expect(seen).toEqual(["second:7"]);
    view.unmount();
    expect(channels.released).toEqual(["private-dev.chat.12"]);
    expect(channels.bound.get("chat.message.sent")).toEqual([]);
  });
});

describe("useChatLoader", () => {
  it("sends the user to the chat home with one notice when the chat is gone", async () => {
    getChat.mockRejectedValue(new ApiError(404, "Conversa não encontrada."));
    const setCurrentChat = vi.fn();
    const forgetLastChat = vi.fn();
    function Loader() {
      useChatLoader("12", { forgetLastChat });
      return null;
    }
    const value = { setCurrentChat } as unknown as ChatContextValue;
    const view = render(
      <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retryDelay: 0 } } })}>
        <ChatContext.Provider value={value}>
          <MemoryRouter initialEntries={["/c/acme/chat/12/messages"]}>
            <Routes>
              <Route path="/c/:enterprise_id/chat/:chat_id/messages" element={<Loader />} />
              <Route path="/c/:enterprise_id/chat" element={<p>inicio</p>} />
            </Routes>
          </MemoryRouter>
        </ChatContext.Provider>
      </QueryClientProvider>,
    );
    await waitFor(() => expect(view.getByText("inicio")).toBeTruthy());
    expect(getChat).toHaveBeenCalledTimes(2);
    expect(toasts.error).toHaveBeenCalledWith("Essa conversa não está mais disponível", { id: "chat-unavailable-12" });
    expect(setCurrentChat).toHaveBeenCalledWith(null);
    expect(forgetLastChat).toHaveBeenCalledWith("acme", "12");
  });
});
