import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it, vi } from "vitest";
import { flattenComments, type CommentPages } from "./comment-list-cache";
import { cardCommentsKey } from "./comment-record";
import { catchUpComments } from "./use-comments";

const listed = vi.hoisted(() => ({ page: { data: [] as unknown[], next_cursor: null as string | null } }));
vi.mock("./comment-api", async (original) => ({ ...(await original<object>()), listCardComments: vi.fn(async () => listed.page) }));

const comment = (id: number) => ({ id, uuid: `u-${id}`, comment: `c${id}` });

describe("catching up a card's comments after a subscription", () => {
  it("adds the newest page's comments no page holds, once, after the held ones", async () => {
    const client = new QueryClient();
    client.setQueryData<CommentPages>(cardCommentsKey(5), { pages: [{ data: [comment(1), comment(2)], next_cursor: null }], pageParams: [null] });
    listed.page = { data: [comment(1), comment(2), comment(3), comment(4)], next_cursor: null };
    expect(await catchUpComments(client, 5)).toBe(true);
    await catchUpComments(client, 5);
    const ids = flattenComments(client.getQueryData<CommentPages>(cardCommentsKey(5))).map((entry) => (entry as { id: number }).id);
    expect(ids).toEqual([1, 2, 3, 4]);
  });

  it("waits for the first read when nothing is cached", async () => {
    expect(await catchUpComments(new QueryClient(), 5)).toBe(false);
  });
});
