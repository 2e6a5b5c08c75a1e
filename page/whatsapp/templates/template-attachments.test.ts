import { describe, expect, it } from "vitest";
import type { WpAttachment } from "../api/wp-admin-records";
import { extensionBadge, takeTemplateFiles, templateEditFields, templateSavable } from "./template-attachments";

const MB = 1_048_576;
const file = (name: string, type: string) => new File([new Uint8Array(0)], name, { type });
const sized = (name: string, type: string, size: number) => {
  const made = file(name, type);
  Object.defineProperty(made, "size", { value: size });
  return made;
};
const kept = (count: number): WpAttachment[] =>
  Array.from({ length: count }, (_, index) => ({ url: `/api/storage/object?path=t/${index}.png`, type: "image", fileName: `${index}.png` }));

describe("template files", () => {
  it.each([
    ["a blocked extension", [file("setup.EXE", "application/octet-stream")], 0, [], ["wpp_tpl_blocked_file"]],
    ["a video over 16 MB", [sized("clip.mp4", "video/mp4", 17 * MB)], 0, [], ["wpp_tpl_video_too_large"]],
    ["a PDF over 50 MB", [sized("big.pdf", "application/pdf", 51 * MB)], 0, [], ["wpp_tpl_file_too_large"]],
    ["a 40 MB PDF", [sized("ok.pdf", "application/pdf", 40 * MB)], 0, ["ok.pdf"], []],
    ["4 files beside 8 kept", ["a", "b", "c", "d"].map((n) => file(`${n}.png`, "image/png")), 8, ["a.png", "b.png"], ["wpp_tpl_max_attachments"]],
    ["a file with no room", [file("a.png", "image/png")], 10, [], ["wpp_tpl_max_attachments"]],
    ["a refusal and an accepted file", [file("x.js", "text/javascript"), file("a.png", "image/png")], 0, ["a.png"], ["wpp_tpl_blocked_file"]],
  ])("%s", (_case, picked, taken, added, notices) => {
    const result = takeTemplateFiles(taken, picked);
    expect(result.added.map((one) => one.name)).toEqual(added);
    expect(result.notices.map((notice) => notice.key)).toEqual(notices);
  });

  it.each([
    ["a title and a text", "Oi", "texto", 0, true],
    ["a title and only files", "Oi", "  ", 2, true],
    ["only a title", "Oi", "", 0, false],
    ["a blank title", "  ", "texto", 1, false],
  ])("saving with %s: %s", (_case, title, content, files, expected) => {
    expect(templateSavable(title, content, files)).toBe(expected);
  });
});

describe("template edits", () => {
  it("changing only the title sends no attachments", () => {
    expect(templateEditFields(" Novo ", "texto", 2, kept(2), [])).toEqual({ title: "Novo", content: "texto" });
  });

  it("removing a kept attachment sends the remaining ones by address and kind", () => {
    const fields = templateEditFields("T", "", 3, kept(2), []);
    expect(fields.attachments).toEqual([
      { url: "/api/storage/object?path=t/0.png", type: "image" },
      { url: "/api/storage/object?path=t/1.png", type: "image" },
    ]);
  });

  it("a new file goes after the kept ones with its kind", () => {
    const video = file("v.mp4", "video/mp4");
    const fields = templateEditFields("T", "", 1, kept(1), [video]);
    expect(fields.attachments).toEqual([{ url: "/api/storage/object?path=t/0.png", type: "image" }, { file: video, type: "video" }]);
  });

  it.each([
    ["report.pdf", "PDF"],
    ["sheet.xlsx", "XLSX"],
    ["archive.tar.gz", "TAR."],
    [undefined, "DOCU"],
  ])("the badge of %s is %s", (name, badge) => {
    expect(extensionBadge(name, "document")).toBe(badge);
  });
});
