// Runs inside Chromium: the chat timeline over 10,000 messages (200 pages).
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { createRoot } from "react-dom/client";
import { MemoryRouter, Route, Routes } from "react-router";
import { AuthContext, type AuthContextValue } from "../../page/auth";
import type { ChatContextValue } from "../../page/chat";
import { ChatContext } from "../../page/chat/chat-context";
import { ChatMessages } from "../../page/chat/timeline/ChatMessages";
import { outgoingMessages, type OutgoingMessage } from "../../page/chat/timeline/outgoing";
import { confirmMessage } from "../../page/chat/sending/message-sending";
import { chatMessageSchema } from "../../page/chat/api/chat-records";
import { bench, TOTAL, wireMessage } from "./fakes";

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));
const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false, refetchOnWindowFocus: false } } });

function mount() {
  const host = document.createElement("div");
  host.style.height = "800px";
  host.style.width = "900px";
  host.style.display = "flex";
  host.style.flexDirection = "column";
  document.body.appendChild(host);
  const chat = { id: "7", kind: "channel", name: "Produto", ws_channel: { name: "chat.7" }, participants: [], settings: { visibility: "public", only_admins_can_post: false } };
  const context = {
    chats: { "7": { id: "7", kind: "channel", name: "Produto", unread_messages: 30, last_message: bench.messages.at(-1) } },
    currentChat: chat,
    updateChat: () => undefined,
    updateChats: () => undefined,
    applyTyping: () => undefined,
    typingByChatId: {},
  } as unknown as ChatContextValue;
  createRoot(host).render(
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={["/c/x/chat/7/messages"]}>
        <AuthContext.Provider value={{ user: { id: 1, name: "Eu" } } as unknown as AuthContextValue}>
          <ChatContext.Provider value={context}>
            <Routes>
              <Route path="/c/:enterprise_id/chat/:chat_id/messages" element={<ChatMessages />} />
            </Routes>
          </ChatContext.Provider>
        </AuthContext.Provider>
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

/** From mounting to the first frame painted with the unread divider in view. */
export async function firstPaint() {
  const t0 = performance.now();
  mount();
  for (;;) {
    await frame();
    const divider = document.querySelector('[data-slot="chat-unread-divider"]');
    const area = document.querySelector('[data-slot="chat-scroll-area"]');
    if (divider && area) {
      const box = divider.getBoundingClientRect();
      const view = area.getBoundingClientRect();
      if (box.top >= view.top && box.bottom <= view.bottom) break;
    }
    if (performance.now() - t0 > 30_000) throw new Error("divider never came into view");
  }
  const ms = performance.now() - t0;
  await new Promise((resolve) => setTimeout(resolve, 200));
  return { ms, readMarks: [...bench.readMarks] };
}

/**
 * Where every message was drawn: message id to the places (row, then order in
 * the row) that showed it. Only rows near the view exist, so the timeline is
 * read as it is scrolled through.
 */
type Sightings = Map<string, Set<string>>;

function noteShown(seen: Sightings) {
  for (const row of document.querySelectorAll<HTMLElement>('[data-slot="timeline-rows"] > [data-index]')) {
    row.querySelectorAll<HTMLElement>("[data-message-id]").forEach((element, order) => {
      const id = element.dataset.messageId!;
      const places = seen.get(id) ?? new Set<string>();
      places.add(`${row.dataset.index}:${order}`);
      seen.set(id, places);
    });
  }
}

/** The first message whose box reaches below the top edge of the scroll area, and where its top is. */
function topMessage(area: HTMLElement) {
  const top = area.getBoundingClientRect().top;
  for (const element of area.querySelectorAll<HTMLElement>("[data-message-id]")) {
    const box = element.getBoundingClientRect();
    if (box.bottom > top + 1) return { id: element.dataset.messageId!, y: box.top };
  }
  throw new Error("no message in view");
}

/**
 * Older pages arriving above the view, five times: how far the message at the
 * top of the view moves each time (it should not move at all).
 */
export async function olderPagesKeepPlace() {
  const area = document.querySelector<HTMLElement>('[data-slot="chat-scroll-area"]')!;
  // past the entry's last move to the unread divider (300 ms); a press ends the pin to the bottom, as a person reading would
  await new Promise((resolve) => setTimeout(resolve, 400));
  area.dispatchEvent(new MouseEvent("mousedown"));
  const moves: number[] = [];
  for (let round = 0; round < 5; round++) {
    const pages = bench.pagesServed;
    area.scrollTop = Math.min(area.scrollTop, 900);
    await frame();
    await frame();
    const before = topMessage(area);
    const t0 = performance.now();
    while (bench.pagesServed === pages) {
      if (performance.now() - t0 > 10_000) throw new Error("no older page came");
      await frame();
    }
    for (let i = 0; i < 10; i++) await frame();
    const again = [...area.querySelectorAll<HTMLElement>("[data-message-id]")].find((element) => element.dataset.messageId === before.id);
    moves.push(again ? Math.abs(again.getBoundingClientRect().top - before.y) : Infinity);
  }
  return { moves };
}

/** Scrolls from the bottom to the oldest message, 600 px a frame, timing every frame and every long task. */
export async function scrollToTop() {
  const longTasks: number[] = [];
  const observer = new PerformanceObserver((list) => list.getEntries().forEach((entry) => longTasks.push(entry.duration)));
  observer.observe({ type: "longtask" });
  const area = document.querySelector<HTMLElement>('[data-slot="chat-scroll-area"]')!;
  area.scrollTop = area.scrollHeight;
  await frame();
  const frames: number[] = [];
  const seen: Sightings = new Map();
  let last = await frame();
  noteShown(seen);
  const t0 = last;
  for (;;) {
    area.scrollTop = Math.max(0, area.scrollTop - 600);
    const now = await frame();
    frames.push(now - last);
    last = now;
    noteShown(seen);
    const done = area.scrollTop === 0 && !document.querySelector('[data-slot="older-sentinel"] + button') && bench.pagesServed >= TOTAL / 50;
    if (done) break;
    if (now - t0 > 120_000) throw new Error(`the top was never reached: ${bench.pagesServed} pages, scrollTop ${area.scrollTop}, height ${area.scrollHeight}/${area.clientHeight}, button ${document.querySelector('[data-slot="older-sentinel"] + button')?.textContent}`);
  }
  observer.disconnect();
  const sorted = [...frames].sort((a, b) => a - b);
  return {
    frames: frames.length,
    slow: frames.filter((ms) => ms > 50).length,
    worst: Math.max(...frames),
    p95: sorted[Math.floor(sorted.length * 0.95)]!,
    longTasks: longTasks.filter((ms) => ms > 50).length,
    longestTask: Math.max(0, ...longTasks),
    totalMs: last - t0,
    pages: bench.pagesServed,
    shown: seen.size,
  };
}

/** The preview requests made once every message naming an address was drawn (the scroll passed them all). */
export async function previewRequests() {
  await new Promise((resolve) => setTimeout(resolve, 200));
  return new Set(bench.previewRequests).size === bench.previewRequests.length ? bench.previewRequests.length : -bench.previewRequests.length;
}

/**
 * 500 messages pushed over 5 s; every fifth is the user's own, shown first
 * as an optimistic copy and confirmed by both the answer and the push, in
 * alternating order.
 */
export async function pushes() {
  const sent = bench.handlers["chat.message.sent"]!;
  const t0 = performance.now();
  for (let i = 0; i < 500; i++) {
    const id = TOTAL + 1 + i;
    if (i % 5 === 0) {
      const temp = `temp-${id}-abcdefgh`;
      const wire = wireMessage(id, 1, temp);
      outgoingMessages.add("7", { ...chatMessageSchema.parse(wireMessage(id, 1)), id: temp, _pending: true } as OutgoingMessage);
      const answer = () => confirmMessage({ queryClient, chatId: "7", store: outgoingMessages }, chatMessageSchema.parse(wire));
      if (i % 10 === 0) {
        answer();
        sent({ data: wire });
      } else {
        sent({ data: wire });
        answer();
      }
    } else {
      sent({ data: wireMessage(id, 2) });
    }
    const due = t0 + ((i + 1) * 5000) / 500;
    await new Promise((resolve) => setTimeout(resolve, Math.max(0, due - performance.now())));
  }
  const elapsed = performance.now() - t0;
  await new Promise((resolve) => setTimeout(resolve, 1000));
  // read the whole timeline back, top to bottom
  const area = document.querySelector<HTMLElement>('[data-slot="chat-scroll-area"]')!;
  const seen: Sightings = new Map();
  area.scrollTop = 0;
  await frame();
  for (;;) {
    noteShown(seen);
    if (area.scrollTop + area.clientHeight >= area.scrollHeight - 1) break;
    area.scrollTop += 600;
    await frame();
  }
  let lost = 0;
  for (let id = 1; id <= TOTAL + 500; id++) if (!seen.has(String(id))) lost++;
  let doubled = 0;
  for (const places of seen.values()) doubled += places.size - 1;
  const temporary = [...seen.keys()].filter((id) => id.startsWith("temp-")).length;
  return { elapsed, lost, doubled, temporary, readMarks: bench.readMarks.length };
}
