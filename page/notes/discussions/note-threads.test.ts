import { afterEach, describe, expect, it, vi } from "vitest";
import type { Discussion } from "../api/note-records";
import { stampDate, toThreads } from "./note-threads";

const wire = (comments: Array<{ id: string; content_rich: string }>): Discussion => ({
  id: "d1",
  created_at: "2026-05-20 09:30:00",
  is_resolved: false,
  user_id: 7,
  document_content: "texto",
  comments: comments.map((c) => ({ ...c, discussion_id: "d1", created_at: "2026-05-20 09:31:00", is_edited: false, user_id: 8 })),
});

afterEach(() => vi.restoreAllMocks());

describe("note threads", () => {
  it("a comment whose text is not a document is left out and logged; the others stay", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const [thread] = toThreads([wire([{ id: "ok", content_rich: '[{"type":"p","children":[{"text":"a"}]}]' }, { id: "bad", content_rich: "{nope" }, { id: "object", content_rich: '{"a":1}' }])], "[card-note]");
    expect(thread).toMatchObject({ id: "d1", userId: "7", documentContent: "texto", comments: [{ id: "ok", userId: "8", discussionId: "d1" }] });
    expect(warn.mock.calls).toEqual([
      ["[card-note] comentário com content_rich inválido:", "bad"],
      ["[card-note] comentário com content_rich inválido:", "object"],
    ]);
  });

  it("reads the service's stamps as local time", () => {
    expect(stampDate("2026-05-20 09:30:00")).toEqual(new Date(2026, 4, 20, 9, 30, 0));
    expect(stampDate("2026-05-20T09:30:00.000Z").toISOString()).toBe("2026-05-20T09:30:00.000Z");
    expect(stampDate("never").getTime()).toBe(0);
  });
});
