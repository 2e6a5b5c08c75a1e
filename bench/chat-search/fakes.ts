// The search calls answered in the page: 50 chats with 20 hits each, every
// hit a 500-character text with the searched word inside. The last per-chat
// answer's moment is kept, so the drawing after it can be timed.
import { useQuery, type UseQueryOptions } from "@tanstack/react-query";
import type { SearchAnswer } from "../../page/chat/search/search-records";
import type { SearchRequest } from "../../page/chat/search/search-api";

export const GROUPS = 50;
export const PER_CHAT = 20;
export const WORD = "(+orçamento";

export const bench = { answered: 0, lastAnswerAt: 0 };

const hitsOf = (chatId: number) =>
  Array.from({ length: PER_CHAT }, (_, i) => {
    const id = chatId * 1000 + i;
    const before = "x".repeat(200 + ((id * 7) % 200));
    return {
      id,
      chat_id: chatId,
      message: `${before} ${WORD} ${"y".repeat(500 - before.length - WORD.length - 2)}`,
      created_at: new Date(Date.UTC(2026, 0, 1, 0, 0, 0) + id * 1000).toISOString(),
      sender: { name: `Pessoa ${i}` },
      medias: [],
    };
  });

export const searchMessageKeys = {
  all: ["search-message"] as const,
  list: (request: SearchRequest) => ["search-message", { search: request.search, chat_id: request.chat_id ?? null }] as const,
  page: (request: SearchRequest) => [...searchMessageKeys.list(request), request.page ?? 1] as const,
};

export const searchApi = {
  async searchMessage(request: SearchRequest): Promise<SearchAnswer> {
    await new Promise((resolve) => setTimeout(resolve, 5));
    if (!request.chat_id) {
      return { data: { groups: Array.from({ length: GROUPS }, (_, i) => ({ chat_id: String(i + 1), chat_name: `Canal ${i + 1}`, chat_type: "channel", messages_count: PER_CHAT })), hits: [] } } as SearchAnswer;
    }
    const answer = { data: { groups: [], hits: hitsOf(Number(request.chat_id)).map((hit) => ({ ...hit, id: String(hit.id), chat_id: String(hit.chat_id) })) }, current_page: 1, last_page: 1, total: PER_CHAT } as SearchAnswer;
    bench.answered += 1;
    if (bench.answered === GROUPS) bench.lastAnswerAt = performance.now();
    return answer;
  },
};

export function useSerachMessage(request: SearchRequest, options: Omit<UseQueryOptions<SearchAnswer>, "queryKey" | "queryFn"> = {}) {
  return useQuery({ queryKey: searchMessageKeys.page(request), queryFn: () => searchApi.searchMessage(request), enabled: request.search.trim().length >= 2, ...options });
}
