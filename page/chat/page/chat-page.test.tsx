import "@testing-library/jest-dom/vitest";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect } from "react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { AuthContext, type AuthContextValue } from "../../auth";
import { ApiError } from "../../core/api";
import type { ChatDetail } from "../api/chat-records";
import { ChatContext, type ChatContextValue } from "../chat-context";
import ChatPage from "./ChatPage";
import { registerChatNavigation } from "./nav-memory";

const getChat = vi.hoisted(() => vi.fn());
const toasts = vi.hoisted(() => ({ error: vi.fn(), success: vi.fn() }));
vi.mock("../api/chat-service", () => ({ chatService: { getChat } }));
vi.mock("../../core/ui/toast", () => ({ toast: toasts }));

const remembered = new Map<string, string>();
registerChatNavigation({
  getLastChatId: (company) => remembered.get(company) ?? null,
  setLastChatId: (company, chat) => void remembered.set(company, chat),
  clearLastChatId: (company) => void remembered.delete(company),
  positions: { get: () => undefined, set: () => {}, remove: () => {} },
});

let here = "";
function Where() {
  const location = useLocation();
  useEffect(() => {
    here = location.pathname;
  });
  return <p>timeline</p>;
}

const detail = { id: "12", kind: "channel", name: "Produto", participants: [], settings: { visibility: "public", only_admins_can_post: false } } as unknown as ChatDetail;

function renderAt(path: string, currentChat: ChatDetail | null = null) {
  const context = { chats: {}, currentChat, setCurrentChat: vi.fn(), updateChat: vi.fn() } as unknown as ChatContextValue;
  const auth = { user: { id: 1, name: "Ana" } } as unknown as AuthContextValue;
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <AuthContext.Provider value={auth}>
        <ChatContext.Provider value={context}>
          <MemoryRouter initialEntries={[path]}>
            <Routes>
              <Route path="/c/:enterprise_id/chat" element={<ChatPage />} />
              <Route path="/c/:enterprise_id/chat/:chat_id" element={<ChatPage />}>
                <Route path="messages" element={<Where />} />
              </Route>
            </Routes>
          </MemoryRouter>
        </ChatContext.Provider>
      </AuthContext.Provider>
    </QueryClientProvider>,
  );
}

beforeEach(() => {
  remembered.clear();
  getChat.mockReset();
  toasts.error.mockReset();
});

describe("ChatPage", () => {
  it("reopens the remembered chat from the bare chat address", async () => {
    remembered.set("acme", "12");
    getChat.mockResolvedValue({ data: detail });
    renderAt("/c/acme/chat");
    expect(await screen.findByText("timeline")).toBeInTheDocument();
    expect(here).toBe("/c/acme/chat/12/messages");
  });

  it("stays on Conversas without tabs when no chat is open or remembered", () => {
    renderAt("/c/acme/chat");
    expect(screen.getByRole("heading", { name: "Conversas" })).toBeInTheDocument();
    expect(screen.queryByRole("tab")).toBeNull();
  });

  it("remembers the chat of the address", async () => {
    getChat.mockResolvedValue({ data: detail });
    renderAt("/c/acme/chat/12/messages");
    await waitFor(() => expect(remembered.get("acme")).toBe("12"));
  });

  it("offers a retry when loading fails for another reason than a refusal or a missing chat", async () => {
    // the loader tries twice on its own before giving up
    const failure = new ApiError(500, "Erro interno");
    getChat.mockRejectedValueOnce(failure).mockRejectedValueOnce(failure).mockResolvedValue({ data: detail });
    renderAt("/c/acme/chat/12/messages");
    await userEvent.click(await screen.findByRole("button", { name: "Tentar novamente" }, { timeout: 5_000 }));
    expect(await screen.findByText("timeline")).toBeInTheDocument();
    expect(toasts.error).not.toHaveBeenCalled();
    expect(remembered.get("acme")).toBe("12");
  });
});
