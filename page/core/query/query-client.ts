import { QueryClient } from "@tanstack/react-query";
import { installCardQueryIndex } from "./card-query-index";

/** Unused entries stay as long as the persisted snapshot may live. */
export const QUERY_GC_TIME_MS = 86_400_000;

export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: {
        refetchOnWindowFocus: false,
        retry: 1,
        gcTime: QUERY_GC_TIME_MS,
        networkMode: "online",
        refetchOnReconnect: true,
      },
    },
  });
}

/** The page's single query cache, with the card index attached at once. */
export const queryClient = createQueryClient();
installCardQueryIndex(queryClient.getQueryCache());
