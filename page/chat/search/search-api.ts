import { useQuery, type UseQueryOptions } from "@tanstack/react-query";
import { apiClient, toApiError } from "../../core/api";
import { searchAnswerSchema, type SearchAnswer } from "./search-records";

export interface SearchRequest {
  search: string;
  chat_id?: string | null;
  page?: number;
}

export const searchMessageKeys = {
  all: ["search-message"] as const,
  list: (request: SearchRequest) => ["search-message", { search: request.search, chat_id: request.chat_id ?? null }] as const,
  page: (request: SearchRequest) => [...searchMessageKeys.list(request), request.page ?? 1] as const,
};

export const searchApi = {
  /** Messages of one chat, or the chats with hits when no chat is given. */
  async searchMessage(request: SearchRequest): Promise<SearchAnswer> {
    try {
      const params = { search: request.search, ...(request.chat_id ? { chat_id: request.chat_id } : {}), page: request.page ?? 1 };
      return searchAnswerSchema.parse((await apiClient.get("/chats/search", { params })).data);
    } catch (error) {
      throw toApiError(error, { fallbackMessage: "Erro desconhecido ao buscar mensagens" });
    }
  },
};

type Options = Omit<UseQueryOptions<SearchAnswer>, "queryKey" | "queryFn">;

/** By default only from two characters; the caller's own options win. */
export function useSerachMessage(request: SearchRequest, options: Options = {}) {
  return useQuery({
    queryKey: searchMessageKeys.page(request),
    queryFn: () => searchApi.searchMessage(request),
    enabled: request.search.trim().length >= 2,
    ...options,
  });
}
