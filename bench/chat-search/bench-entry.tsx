// Runs inside Chromium: the all-chats results page over 50 chats and 1,000 hits.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { createRoot } from "react-dom/client";
import { MemoryRouter, Route, Routes } from "react-router";
import type { ChatContextValue } from "../../page/chat";
import { ChatContext } from "../../page/chat/chat-context";
import MessageSearchPage from "../../page/chat/search/MessageSearchPage";
import { bench, GROUPS, PER_CHAT, WORD } from "./fakes";

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));

/** From the last chat's answer to the first frame with the page's 20 rows drawn and highlighted. */
export async function drawAfterLastAnswer() {
  const host = document.createElement("div");
  host.style.height = "900px";
  host.style.display = "flex";
  document.body.appendChild(host);
  const context = { chats: {}, currentChat: null } as unknown as ChatContextValue;
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, refetchOnWindowFocus: false } } });
  createRoot(host).render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={[`/c/x/chat/1/search?q=${encodeURIComponent(WORD)}&global=true`]}>
        <ChatContext.Provider value={context}>
          <Routes>
            <Route path="/c/:enterprise_id/chat/:chat_id/search" element={<MessageSearchPage />} />
          </Routes>
        </ChatContext.Provider>
      </MemoryRouter>
    </QueryClientProvider>,
  );
  const t0 = performance.now();
  for (;;) {
    await frame();
    const rows = document.querySelectorAll('[data-slot="search-result"]').length;
    const marks = document.querySelectorAll('[data-slot="search-excerpt"] mark').length;
    if (bench.lastAnswerAt > 0 && rows === 20 && marks === 20) break;
    if (performance.now() - t0 > 30_000) throw new Error("the results never showed");
  }
  const drawn = performance.now();
  const status = document.querySelector('[data-slot="search-status"]')?.textContent ?? "";
  return { ms: drawn - bench.lastAnswerAt, status, hits: GROUPS * PER_CHAT };
}
