import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it, vi } from "vitest";
import { ApiError } from "../../core/api";
import type { ChatMessage } from "../api/chat-records";
import { chatMessagesKey, findChatMessage, type MessageList } from "../messages/message-cache";
import { reactorsLabel, toggleReaction, withOwnReaction } from "./reactions";

vi.mock("../../core/ui/toast", () => ({ toast: { error: vi.fn() } }));

const me = { id: 1, name: "Ana" };
const bob = { id: 2, name: "Bob" };

function cacheWith(reactions: ChatMessage["reactions"]) {
  const queryClient = new QueryClient();
  const message = { id: "10", content: { text: "oi", medias: [] }, reactions } as unknown as ChatMessage;
  const list = { pages: [{ data: { paginate: { data: [message], current_page: 1, last_page: 1 } } }], pageParams: [undefined] } as unknown as MessageList;
  queryClient.setQueryData(chatMessagesKey("5"), list);
  const current = () => findChatMessage(queryClient.getQueryData<MessageList>(chatMessagesKey("5")), "10")!.reactions;
  return { queryClient, current };
}

describe("the user's own reaction", () => {
  it("adds a new emoji at the end and removes an emptied one", () => {
    expect(Object.keys(withOwnReaction({ "👍": [bob] }, "🎉", me, true))).toEqual(["👍", "🎉"]);
    expect(withOwnReaction({ "👍": [me] }, "👍", me, false)).toEqual({});
    expect(withOwnReaction({ "👍": [me, bob] }, "👍", me, false)).toEqual({ "👍": [bob] });
  });

  it("applies at once, sends the state wanted, and a refusal undoes only the user's entry", async () => {
    const { queryClient, current } = cacheWith({ "👍": [bob] });
    let refuse!: (error: unknown) => void;
    const service = { toggleReaction: vi.fn(() => new Promise<never>((_, reject) => (refuse = reject))) };
    const done = toggleReaction({ queryClient, chatId: "5", user: me, service: service as never }, "10", "👍");
    expect(current()).toEqual({ "👍": [bob, me] });
    expect(service.toggleReaction).toHaveBeenCalledWith({ params: { message_id: "10" }, body: { emoji: "👍", reacted: true } });
    // a push arrives meanwhile: a third person reacted
    queryClient.setQueryData<MessageList>(chatMessagesKey("5"), (list) => {
      const page = list!.pages[0]!;
      const message = { ...page.data.paginate.data[0]!, reactions: { "👍": [bob, me, { id: 3, name: "Cid" }] } };
      return { ...list!, pages: [{ ...page, data: { ...page.data, paginate: { ...page.data.paginate, data: [message] } } }] };
    });
    refuse(new ApiError(500, "falhou"));
    await done;
    expect(current()).toEqual({ "👍": [bob, { id: 3, name: "Cid" }] });
  });
});

describe("who reacted", () => {
  const people = (n: number) => Array.from({ length: n }, (_, i) => ({ id: i + 1, name: `P${i + 1}` }));
  it.each([
    [1, "Você"],
    [2, "Você e P2"],
    [3, "Você, P2 e P3"],
    [6, "Você, P2, P3, P4 e mais 2"],
  ])("%i people", (count, label) => {
    expect(reactorsLabel(people(count), 1)).toBe(label);
  });
});
