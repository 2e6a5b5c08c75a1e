import { describe, expect, it } from "vitest";
import { chatFilesKey, fileRows, isVisualRow } from "./chat-files";

describe("files tab rows", () => {
  it("takes the kind, address and name by their fallbacks and skips rows without an address", () => {
    const rows = fileRows([
      { message_id: "7", url: "https://s.test/a/foto.png?x=1", type: "image/png", name: "", size: 10, sender: { name: "Ana" }, created_at: "2026-12-01 10:00:00" },
      { path: "/storage/clip.mp4", kind: "video", type: "application/octet-stream" },
      { url: "https://s.test/b", type: "audio/webm" },
      { type: "image/png", name: "sem endereço" },
      { url: "https://s.test/c.pdf", kind: "document", type: "application/pdf", name: "c.pdf" },
    ]);
    expect(rows.map((row) => [row.key, row.kind, row.name, row.authorName])).toEqual([
      ["7-0-https://s.test/a/foto.png?x=1", "image", "foto.png", "Ana"],
      ["file-1-/storage/clip.mp4", "video", "clip.mp4", undefined],
      ["file-2-https://s.test/b", "audio", "b", undefined],
      ["file-4-https://s.test/c.pdf", "file", "c.pdf", undefined],
    ]);
    expect(rows.map(isVisualRow)).toEqual([true, true, false, false]);
  });

  it("keys a query by chat, search, filter and page size with absent parts as empty text", () => {
    expect(chatFilesKey({ chat_id: "3" })).toEqual(["chat-files", "3", "", "", 20]);
    expect(chatFilesKey({ chat_id: "3", search: "nota", per_page: 24 })).toEqual(["chat-files", "3", "nota", "", 24]);
  });
});
