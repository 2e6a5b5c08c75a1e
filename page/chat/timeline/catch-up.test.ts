import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it, vi } from "vitest";
import type { ChatMessage, MessagePage } from "../api/chat-records";
import { catchUpMessages } from "./catch-up";
import { chatMessagesKey, type MessageList } from "../messages/message-cache";
import { OutgoingStore } from "../messages/outgoing";

const message = (id: number): ChatMessage =>
  ({ id: String(id), chat_id: "7", content: { text: `m${id}`, medias: [] }, author: { id: 2, name: "Bia" }, sent_at: new Date(Date.UTC(2026, 2, 2, 9, id)).toISOString(), reactions: {} }) as ChatMessage;
const page = (ids: number[]): MessagePage => ({ data: { paginate: { data: ids.map(message), current_page: 1, last_page: 1 } } }) as MessagePage;

function world(held: number[] | null) {
  const queryClient = new QueryClient();
  if (held) queryClient.setQueryData<MessageList>(chatMessagesKey("7"), { pages: [page(held)], pageParams: [undefined] });
  const target = { queryClient, chatId: "7", store: new OutgoingStore(), currentChatId: "7" };
  const ids = () => queryClient.getQueryData<MessageList>(chatMessagesKey("7"))!.pages[0]!.data.paginate.data.map((entry) => Number(entry.id));
  return { queryClient, target, ids };
}

describe("catching up after a subscription", () => {
  it("adds what is newer than the newest message held, once, in order", async () => {
    const { target, ids } = world([1, 2, 3]);
    // 4 came in through the channel meanwhile
    const outcomes = await catchUpMessages(target, async () => page([2, 3, 4, 5, 6]));
    expect(outcomes && outcomes.map((outcome) => outcome.message?.id)).toEqual(["4", "5", "6"]);
    expect(ids()).toEqual([1, 2, 3, 4, 5, 6]);
    await catchUpMessages(target, async () => page([2, 3, 4, 5, 6]));
    expect(ids()).toEqual([1, 2, 3, 4, 5, 6]);
  });

  it("reads the whole list again when the newest page holds nothing known", async () => {
    const { queryClient, target } = world([1, 2]);
    const refetch = vi.spyOn(queryClient, "invalidateQueries");
    expect(await catchUpMessages(target, async () => page([60, 61]))).toEqual([]);
    expect(refetch).toHaveBeenCalledWith({ queryKey: chatMessagesKey("7") });
  });

  it("waits for the history when none is cached", async () => {
    const newest = vi.fn();
    expect(await catchUpMessages(world(null).target, newest)).toBe(false);
    expect(newest).not.toHaveBeenCalled();
  });
});
