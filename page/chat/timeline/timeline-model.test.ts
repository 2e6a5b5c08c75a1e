import { describe, expect, it } from "vitest";
import type { ChatMessage, MessagePage } from "../api/chat-records";
import { groupMessages } from "../messages/grouping";
import { appendChatMessage, patchChatMessage, timelineSequence, type MessageList } from "../messages/message-cache";
import { TimelineModel } from "./timeline-model";

const START = Date.parse("2026-03-02T09:00:00Z");
const NOW = START + 86_400_000;
const message = (id: number, extra: Partial<ChatMessage> = {}): ChatMessage => ({
  id: String(id),
  content: { text: `m${id}`, medias: [] },
  author: { id: id % 3 === 0 ? 1 : 2, name: "x" },
  sent_at: new Date(START + id * 60_000).toISOString(),
  reactions: {},
  ...extra,
});
const page = (messages: ChatMessage[]): MessagePage => ({ data: { paginate: { data: messages, current_page: 1, last_page: 9 } } }) as MessagePage;
/** Pages of ten, newest first, over ids from..to. */
const list = (from: number, to: number): MessageList => {
  const pages: MessagePage[] = [];
  for (let end = to; end >= from; end -= 10) pages.push(page(Array.from({ length: Math.min(10, end - from + 1) }, (_, i) => message(end - Math.min(10, end - from + 1) + 1 + i))));
  return { pages, pageParams: pages.map(() => undefined) };
};
const shape = (groups: readonly { id: string; messages: ChatMessage[]; firstIndex: number; lastIndex: number }[]) =>
  groups.map((group) => [group.id, group.messages.map((m) => m.id), group.firstIndex, group.lastIndex]);

const older = (cached: MessageList): MessageList => ({ pages: [...cached.pages, page([message(1), message(2), message(3)])], pageParams: [...cached.pageParams, "4"] });

describe("the timeline built on its previous state", () => {
  // Each change is applied after a first build; the answer must equal a build from nothing.
  it.each<[string, (cached: MessageList) => MessageList | undefined, readonly ChatMessage[]]>([
    ["a pushed message", (cached) => appendChatMessage(cached, message(41)), []],
    ["a pushed message of the last group's author within its five minutes", (cached) => appendChatMessage(cached, message(40, { id: "40b" })), []],
    ["a pushed id already held (nothing changes)", (cached) => appendChatMessage(cached, message(12)), []],
    ["a pushed message not yet due", (cached) => appendChatMessage(cached, message(41, { scheduled_at: "2099-01-01 00:00:00" })), []],
    ["an older page", older, []],
    ["an older page overlapping the oldest held one", (cached) => ({ pages: [...cached.pages, page([message(3), message(4), message(5, { content: { text: "old copy", medias: [] } })])], pageParams: [...cached.pageParams, "5"] }), []],
    ["an edit in the middle", (cached) => patchChatMessage(cached, "17", { content: { text: "nova", medias: [] } }), []],
    ["a page 1 refetched around a message held by page 2", (cached) => ({ ...cached, pages: [page([message(30), ...cached.pages[0]!.data.paginate.data]), ...cached.pages.slice(1)] }), []],
    [
      "a page 1 grown by a newer copy of a message of page 2",
      (cached) => ({ ...cached, pages: [page([...cached.pages[0]!.data.paginate.data, message(25, { content: { text: "copy", medias: [] } })]), ...cached.pages.slice(1)] }),
      [],
    ],
    ["a message being sent", (cached) => cached, [message(99, { id: "temp-1-abcdefgh" })]],
  ])("%s", (_name, change, outgoing) => {
    const model = new TimelineModel();
    const cached = list(5, 40);
    model.build(cached, NOW, [], null);
    const next = change(cached);
    const view = model.build(next, NOW, outgoing, null);
    const sequence = [...timelineSequence(next, NOW), ...outgoing];
    expect(view.sequence.map((m) => m.id)).toEqual(sequence.map((m) => m.id));
    expect(shape(view.groups)).toEqual(shape(groupMessages(sequence, null)));
  });

  it("keeps the unchanged groups of a push as the same objects, and answers the same view when asked again", () => {
    const model = new TimelineModel();
    const cached = list(5, 40);
    const first = model.build(cached, NOW, [], null);
    const next = appendChatMessage(cached, message(41));
    const second = model.build(next, NOW, [], null);
    expect(second.groups.slice(0, -2)).toEqual(first.groups.slice(0, -2));
    second.groups.slice(0, -2).forEach((group, index) => expect(group).toBe(first.groups[index]));
    expect(model.build(next, NOW, [], null)).toBe(second);
  });

  it("regroups at a new unread anchor", () => {
    const model = new TimelineModel();
    const cached = list(5, 40);
    model.build(cached, NOW, [], null);
    const view = model.build(cached, NOW, [], "38");
    expect(view.groups.some((group) => group.id === "38")).toBe(true);
    expect(shape(view.groups)).toEqual(shape(groupMessages(timelineSequence(cached, NOW), "38")));
  });
});
