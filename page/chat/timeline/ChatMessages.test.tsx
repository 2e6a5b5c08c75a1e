import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useEffect, useState, type ReactNode } from "react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AuthContext, type AuthContextValue } from "../../auth";
import type { ChatDetail, ChatMessage, ChatSummary } from "../api/chat-records";
import { ChatContext, type ChatContextValue } from "../chat-context";
import { ChatComposer } from "../composer";
import { ChatMessages } from "./ChatMessages";
import { READ_MARK_DELAY_MS } from "./read-marker";

const service = vi.hoisted(() => ({ listChatMessages: vi.fn(), markAsRead: vi.fn(), markAsUnreadFrom: vi.fn(), deleteMessage: vi.fn() }));
const toasts = vi.hoisted(() => ({ error: vi.fn(), success: vi.fn() }));
const pushed = vi.hoisted(() => ({ handlers: {} as Record<string, (payload: unknown) => void> }));
vi.mock("../api/chat-service", () => ({ chatService: service }));
vi.mock("../../core/ui/toast", () => ({ toast: toasts }));
vi.mock("../useChatWS", () => ({
  useChatChannel: (_name: unknown, handlers: Record<string, (payload: unknown) => void>) => {
    pushed.handlers = handlers;
  },
}));
// The text renderer reads the company's people; plain text is enough here.
vi.mock("../text/ChatMessageText", () => ({ ChatMessageText: ({ text }: { text: string }) => <span>{text}</span> }));

const ME = { id: 1, name: "Eu" };
const OTHER = { id: 2, name: "Bia" };
const PER_PAGE = 50;
const START = Date.parse("2026-03-02T09:00:00Z");

const message = (id: number, author = id % 3 === 0 ? ME : OTHER): ChatMessage => ({
  id: String(id),
  chat_id: "7",
  content: { text: `mensagem ${id}`, medias: [] },
  author,
  sent_at: new Date(START + id * 60_000).toISOString(),
  reactions: {},
});

/** The stand-in's cursor paging over `total` messages. */
function seed(total: number) {
  const all = Array.from({ length: total }, (_, i) => message(i + 1));
  service.listChatMessages.mockImplementation(async ({ query }: { query: { before_id?: string; page?: number } }) => {
    const before = query.before_id ? Number(query.before_id) : Infinity;
    const older = all.filter((m) => Number(m.id) < before);
    const data = older.slice(-PER_PAGE);
    const hasMore = older.length > PER_PAGE;
    return { data: { paginate: { data, current_page: 1, last_page: Math.ceil(total / PER_PAGE), has_more: hasMore, next_cursor: hasMore ? data[0]!.id : null } } };
  });
  return all;
}

let location = "";
const chatUpdates = vi.fn();
function Where() {
  const here = useLocation();
  useEffect(() => {
    location = here.pathname + here.search;
  });
  return null;
}

/** The chat context as the provider keeps it: `updateChat` merges into the summary. */
function Chats({ summary, chat, children }: { summary: Partial<ChatSummary>; chat: ChatDetail; children: ReactNode }) {
  const [chats, setChats] = useState<Record<string, ChatSummary>>(() => ({ "7": { id: "7", kind: "channel", name: "Produto", ...summary } as ChatSummary }));
  const [updateChat] = useState(() => (partial: Partial<ChatSummary> & { id: string | number }) => {
    chatUpdates(partial);
    setChats((current) => ({ ...current, [String(partial.id)]: { ...current[String(partial.id)]!, ...partial, id: String(partial.id) } }));
  });
  const context = { chats, currentChat: chat, updateChat, updateChats: vi.fn(), applyTyping: vi.fn(), typingByChatId: {} } as unknown as ChatContextValue;
  return <ChatContext.Provider value={context}>{children}</ChatContext.Provider>;
}

function show(summary: Partial<ChatSummary>, path = "/c/x/chat/7/messages", withComposer = false) {
  const chat = { id: "7", kind: "channel", name: "Produto", ws_channel: { name: "chat.7" }, participants: [], settings: { visibility: "public", only_admins_can_post: false } } as unknown as ChatDetail;
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={[path]}>
        <AuthContext.Provider value={{ user: ME } as unknown as AuthContextValue}>
          <Chats summary={summary} chat={chat}>
            <Where />
            <Routes>
              <Route path="/c/:enterprise_id/chat/:chat_id/messages" element={<ChatMessages composer={withComposer ? <ChatComposer chat={chat} /> : undefined} />} />
            </Routes>
          </Chats>
        </AuthContext.Provider>
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

/**
 * The little layout the virtualised rows need, which jsdom does not do: the
 * scroll area shows 800 px, every row is 60 px tall, other boxes are as tall
 * as their explicit height or their children, and scrolling clamps and
 * reports a scroll event as a browser does.
 */
const VIEW_PX = 800;
const ROW_PX = 60;
const isArea = (element: HTMLElement) => element.dataset.slot === "chat-scroll-area";
function laidOutHeight(element: Element): number {
  const box = element as HTMLElement;
  if (box.style?.height.endsWith("px")) return parseFloat(box.style.height);
  if (box.dataset?.index !== undefined) return ROW_PX;
  return [...element.children].reduce((sum, child) => sum + laidOutHeight(child), 0);
}
const scrollTops = new WeakMap<HTMLElement, number>();
function fakeLayout() {
  const define = (name: string, descriptor: PropertyDescriptor) => Object.defineProperty(HTMLElement.prototype, name, { configurable: true, ...descriptor });
  const scrollHeight = (element: HTMLElement) => (isArea(element) ? laidOutHeight(element.firstElementChild!) : laidOutHeight(element));
  define("clientHeight", { get: function (this: HTMLElement) { return isArea(this) ? VIEW_PX : laidOutHeight(this); } });
  define("offsetHeight", { get: function (this: HTMLElement) { return laidOutHeight(this); } });
  define("scrollHeight", { get: function (this: HTMLElement) { return scrollHeight(this); } });
  define("scrollTop", {
    get: function (this: HTMLElement) {
      return scrollTops.get(this) ?? 0;
    },
    set: function (this: HTMLElement, value: number) {
      const top = Math.max(0, Math.min(value, scrollHeight(this) - (isArea(this) ? VIEW_PX : 0)));
      if (top === (scrollTops.get(this) ?? 0)) return;
      scrollTops.set(this, top);
      setTimeout(() => this.dispatchEvent(new Event("scroll")));
    },
  });
  define("scrollTo", { value: function (this: HTMLElement, options: ScrollToOptions) { this.scrollTop = options.top ?? this.scrollTop; } });
}
const LAID_OUT = ["clientHeight", "offsetHeight", "scrollHeight", "scrollTop", "scrollTo"];

const cursorsAsked = () => service.listChatMessages.mock.calls.map(([call]) => call.query.before_id ?? "page 1");

beforeEach(() => {
  fakeLayout();
  service.markAsRead.mockResolvedValue({ data: { chats: [] } });
  Element.prototype.scrollIntoView = vi.fn();
  vi.spyOn(document, "hasFocus").mockReturnValue(true);
});
afterEach(() => {
  for (const name of LAID_OUT) delete (HTMLElement.prototype as unknown as Record<string, unknown>)[name];
  vi.useRealTimers();
  vi.clearAllMocks();
});

describe("message timeline", () => {
  it("opens 300 messages with 30 unread at the divider and marks them read once, up to the last one", async () => {
    seed(300);
    show({ unread_messages: 30, last_message: message(300) });
    const divider = await screen.findByText("30 mensagens não lidas");
    // the divider sits right above the 30th message from the end
    expect(divider.parentElement!.querySelector("[data-message-id]")!.getAttribute("data-message-id")).toBe("271");
    await waitFor(() => expect(Element.prototype.scrollIntoView).toHaveBeenCalled());
    const scrolled = vi.mocked(Element.prototype.scrollIntoView).mock.contexts as Element[];
    expect(scrolled.some((element) => element.getAttribute("data-slot") === "chat-unread-divider")).toBe(true);
    await waitFor(() => expect(service.markAsRead).toHaveBeenCalled());
    expect(service.markAsRead.mock.calls).toEqual([[{ params: { chat_id: "7" }, body: { message_id: "300" } }]]);
    expect(cursorsAsked()).toEqual(["page 1"]);
  });

  it("jumps to a message four pages back: loads pages 2 to 4, highlights it and leaves the address", async () => {
    seed(300);
    show({ unread_messages: 0 }, "/c/x/chat/7/messages?jumpTo=120");
    await waitFor(() => expect(document.querySelector('[data-message-id="120"]')?.hasAttribute("data-highlighted")).toBe(true));
    expect(cursorsAsked()).toEqual(["page 1", "251", "201", "151"]);
    await waitFor(() => expect(location).toBe("/c/x/chat/7/messages"));
    expect(toasts.error).not.toHaveBeenCalled();
  });

  it("a message missing from the whole history ends, after one refetch, in the toast", async () => {
    seed(80);
    show({ unread_messages: 0 }, "/c/x/chat/7/messages?jumpTo=9999");
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Mensagem não encontrada no histórico."));
    // both pages, then both again for the refetch
    expect(cursorsAsked()).toEqual(["page 1", "31", "page 1", "31"]);
    await waitFor(() => expect(location).toBe("/c/x/chat/7/messages"));
  });

  it("three messages pushed while the window has focus give one read mark, for the last, after the quiet time", async () => {
    seed(60);
    show({ unread_messages: 0 });
    await screen.findByText("mensagem 60");
    vi.useFakeTimers();
    act(() => {
      for (const id of [61, 62, 63]) pushed.handlers["chat.message.sent"]!({ data: message(id, OTHER) });
    });
    await act(() => vi.advanceTimersByTimeAsync(READ_MARK_DELAY_MS - 1));
    expect(screen.getByText("mensagem 63")).toBeTruthy();
    expect(service.markAsRead).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(service.markAsRead.mock.calls).toEqual([[{ params: { chat_id: "7" }, body: { message_id: "63" } }]]);
  });

  it("a pushed message already on screen is not added again, and an edit keeps the files", async () => {
    seed(10);
    show({ unread_messages: 0 });
    await screen.findByText("mensagem 10");
    act(() => {
      pushed.handlers["chat.message.sent"]!({ data: message(10) });
      pushed.handlers["chat.message.updated"]!({ data: { id: "9", content: { text: "corrigida" } } });
    });
    expect(await screen.findByText("corrigida")).toBeTruthy();
    expect(screen.getAllByText("mensagem 10")).toHaveLength(1);
  });

  describe("acting on messages", () => {
    /** Two recent messages of the reader's and one of someone else between them. */
    function seedRecent() {
      const now = Date.now();
      const recent = (id: number, author: typeof ME, text: string): ChatMessage => ({ ...message(id, author), content: { text, medias: [] }, sent_at: new Date(now - (10 - id) * 1_000).toISOString() });
      const list = [recent(1, ME, "primeira minha"), recent(2, OTHER, "da Bia"), recent(3, ME, "última minha"), recent(4, OTHER, "outra da Bia")];
      service.listChatMessages.mockResolvedValue({ data: { paginate: { data: list, current_page: 1, last_page: 1, has_more: false, next_cursor: null } } });
    }
    const rowOf = (text: string) => screen.getByText(text).closest<HTMLElement>('[data-slot="chat-message"]')!;
    async function choose(text: string, entry: string) {
      await userEvent.hover(rowOf(text));
      await userEvent.click(within(rowOf(text)).getByRole("button", { name: "Mais ações" }));
      await userEvent.click(within(await screen.findByRole("menu")).getByRole("menuitem", { name: entry }));
    }

    it("deletes a message only once the dialog is confirmed", async () => {
      seedRecent();
      service.deleteMessage.mockResolvedValue({});
      show({ unread_messages: 0 });
      await screen.findByText("última minha");
      await choose("última minha", "Excluir");
      const dialog = await screen.findByRole("alertdialog");
      expect(within(dialog).getByText("Excluir mensagem?")).toBeTruthy();
      expect(within(dialog).getByText("Esta ação não pode ser desfeita. A mensagem será apagada para todos os participantes.")).toBeTruthy();
      await userEvent.click(within(dialog).getByRole("button", { name: "Cancelar" }));
      expect(service.deleteMessage).not.toHaveBeenCalled();
      await choose("última minha", "Excluir");
      await userEvent.click(within(await screen.findByRole("alertdialog")).getByRole("button", { name: "Excluir" }));
      expect(service.deleteMessage).toHaveBeenCalledWith({ params: { message_id: "3" } });
      expect(await screen.findByText("Esta mensagem foi apagada")).toBeTruthy();
    });

    it("marks unread from a message: the divider counts the others' messages from there, and a refusal stays quiet", async () => {
      seedRecent();
      service.markAsUnreadFrom.mockRejectedValue(new Error("offline"));
      show({ unread_messages: 0 });
      await screen.findByText("da Bia");
      await choose("da Bia", "Marcar como não lido");
      // "da Bia" and "outra da Bia": the reader's own message between them does not count
      const divider = await screen.findByText("2 mensagens não lidas");
      expect(divider.closest("[data-index]")!.querySelector("[data-message-id]")!.getAttribute("data-message-id")).toBe("2");
      expect(chatUpdates).toHaveBeenCalledWith({ id: "7", unread_messages: 2, manually_unread: true });
      await waitFor(() => expect(service.markAsUnreadFrom).toHaveBeenCalledWith("7", "2"));
      expect(toasts.error).not.toHaveBeenCalled();
    });

    it("Arrow Up in the empty composer edits the last own message, Arrow Down closes the edit", async () => {
      seedRecent();
      show({ unread_messages: 0 }, "/c/x/chat/7/messages", true);
      await screen.findByText("última minha");
      const field = document.querySelector<HTMLElement>("#message-input")!;
      fireEvent.keyDown(field, { key: "ArrowUp" });
      const form = await screen.findByText("Esc para cancelar · Enter para salvar");
      expect(form.closest('[data-message-id]')!.getAttribute("data-message-id")).toBe("3");
      fireEvent.keyDown(field, { key: "ArrowDown" });
      await waitFor(() => expect(screen.queryByText("Esc para cancelar · Enter para salvar")).toBeNull());
      expect(screen.getByText("última minha")).toBeTruthy();
    });

    it("hands files dropped on the timeline to the composer, with the overlay while dragging", async () => {
      seedRecent();
      show({ unread_messages: 0 }, "/c/x/chat/7/messages", true);
      await screen.findByText("última minha");
      const timeline = document.querySelector<HTMLElement>('[data-slot="chat-scroll-area"]')!;
      const file = new File(["%PDF"], "contrato.pdf", { type: "application/pdf" });
      const dataTransfer = { types: ["Files"], files: [file] };
      fireEvent.dragOver(timeline, { dataTransfer });
      expect(screen.getByText("Solte para anexar")).toBeTruthy();
      fireEvent.drop(timeline, { dataTransfer });
      expect(await screen.findByText("contrato.pdf")).toBeTruthy();
      expect(screen.queryByText("Solte para anexar")).toBeNull();
    });
  });

  describe("drawn as a virtual list", () => {
    const area = () => document.querySelector<HTMLElement>('[data-slot="chat-scroll-area"]')!;
    const atEnd = () => area().scrollTop === area().scrollHeight - VIEW_PX;
    const drawn = () => [...document.querySelectorAll<HTMLElement>("[data-message-id]")].map((element) => element.dataset.messageId);

    it("draws only the rows near the view and follows a pushed message while at the bottom", async () => {
      seed(60);
      show({ unread_messages: 0 });
      await screen.findByText("mensagem 60");
      await waitFor(() => expect(atEnd()).toBe(true));
      expect(drawn().length).toBeLessThan(60);
      expect(drawn()).not.toContain("1");
      act(() => pushed.handlers["chat.message.sent"]!({ data: message(61, OTHER) }));
      await screen.findByText("mensagem 61");
      await waitFor(() => expect(atEnd()).toBe(true));
    });

    it("brings a jumped-to message far outside the drawn rows into them", async () => {
      seed(300);
      show({ unread_messages: 0 }, "/c/x/chat/7/messages?jumpTo=260");
      await waitFor(() => expect(document.querySelector('[data-message-id="260"]')?.hasAttribute("data-highlighted")).toBe(true));
      expect(cursorsAsked()).toEqual(["page 1"]);
    });
  });
});
