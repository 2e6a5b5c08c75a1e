import { useInfiniteQuery, type QueryClient } from "@tanstack/react-query";
import { chatService } from "../api/chat-service";
import type { MessagePage } from "../api/chat-records";
import { chatMessagesKey, olderPageCursor, type PageCursor } from "./message-cache";

export const MESSAGES_PER_PAGE = 50;
const UNUSED_FOR_MS = 600_000;
const PREFETCH_FRESH_MS = 30_000;
const PRELOADED_IMAGES = 4;

/** Page 1 is the newest; each older page is asked for by the id of the oldest message held. */
const fetchPage = (chatId: string, cursor: PageCursor): Promise<MessagePage> =>
  chatService.listChatMessages({
    params: { chat_id: chatId },
    query: cursor ? { before_id: cursor, per_page: MESSAGES_PER_PAGE } : { page: 1, per_page: MESSAGES_PER_PAGE },
  });

/** The newest page alone, for catching up after a subscription. */
export const fetchNewestPage = (chatId: string) => fetchPage(chatId, undefined);

const messagesQuery = (chatId: string) => ({
  queryKey: chatMessagesKey(chatId),
  queryFn: ({ pageParam }: { pageParam: PageCursor }) => fetchPage(chatId, pageParam),
  initialPageParam: undefined as PageCursor,
  getNextPageParam: (last: MessagePage) => olderPageCursor(last) ?? undefined,
  gcTime: UNUSED_FOR_MS,
});

export function useChatMessages(chatId: string) {
  return useInfiniteQuery({ ...messagesQuery(chatId), enabled: chatId !== "" });
}

/** Pointing at a chat in the list: its first page (unless fresh) and the first pictures of it. */
export async function prefetchChatMessages(queryClient: QueryClient, chatId: string | number): Promise<void> {
  const id = String(chatId);
  await queryClient.prefetchInfiniteQuery({ ...messagesQuery(id), staleTime: PREFETCH_FRESH_MS }).catch(() => undefined);
  const first = queryClient.getQueryData<{ pages: MessagePage[] }>(chatMessagesKey(id))?.pages[0];
  const urls: string[] = [];
  for (const message of first?.data.paginate.data ?? []) {
    for (const media of message.content.medias as { type?: string; url?: unknown; file?: unknown }[]) {
      if (urls.length >= PRELOADED_IMAGES) break;
      if ((media.type ?? "").split("/")[0] !== "image") continue;
      const url = typeof media.url === "string" && media.url ? media.url : typeof media.file === "string" ? media.file : null;
      if (url) urls.push(url);
    }
  }
  for (const url of urls) new Image().src = url;
}
