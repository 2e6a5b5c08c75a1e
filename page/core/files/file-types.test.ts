import { describe, expect, it } from "vitest";
import { extensionOfName, fileIconKind, fileTypeTextClass, previewKind } from "./file-types";
import { fileTypeIcon } from "./FileTypeIcon";
import { File, FileSpreadsheet, FileText } from "lucide-react";
import { safeMediaSrc } from "../links/safe-url";

describe("file types by extension", () => {
  it.each([
    ["pdf", "pdf", "text-rose-400", "pdf"],
    ["PDF", "pdf", "text-rose-400", "pdf"],
    ["doc", "word-old", "text-sky-400", null],
    ["docx", "word", "text-sky-400", null],
    ["xlsx", "spreadsheet", "text-emerald-400", null],
    ["csv", "csv", "text-emerald-400", "text"],
    ["pptx", "presentation", "text-orange-400", null],
    ["txt", "text", "text-violet-400", "text"],
    ["7z", "archive", "text-amber-400", null],
    ["html", "html", "text-orange-400", "html"],
    ["htm", "file", "text-gray-400", "html"],
    ["md", "file", "text-gray-400", "text"],
    ["json", "file", "text-gray-400", "text"],
    ["tsx", "tsx", "text-blue-400", "text"],
    ["svg", "svg", "text-pink-400", null],
    ["m4a", "audio", "text-fuchsia-400", null],
    ["heic", "file", "text-gray-400", null],
    ["", "file", "text-gray-400", null],
    ["constructor", "file", "text-gray-400", null],
  ])("%j: icon %s, colour %s, preview %s", (extension, icon, colour, preview) => {
    expect(fileIconKind(extension)).toBe(icon);
    expect(fileTypeTextClass(extension)).toBe(colour);
    expect(previewKind(extension)).toBe(preview);
  });

  it("picks a glyph per kind", () => {
    expect(fileTypeIcon("pdf")).toBe(FileText);
    expect(fileTypeIcon("xls")).toBe(FileSpreadsheet);
    expect(fileTypeIcon("bin")).toBe(File);
  });

  it.each([
    ["relatorio.final.PDF", "pdf"],
    ["notas", ""],
    [".bashrc", ""],
    ["a.", ""],
  ])("the extension of %j is %j", (name, extension) => {
    expect(extensionOfName(name)).toBe(extension);
  });
});

describe("media sources", () => {
  it.each([
    ["https://files.example/a.png", "https://files.example/a.png"],
    ["/storage/annexes/a.png", "/storage/annexes/a.png"],
    ["blob:http://localhost/3f2a", "blob:http://localhost/3f2a"],
    ["data:image/png;base64,iVBORw0KGgo=", "data:image/png;base64,iVBORw0KGgo="],
    ["data:image/svg+xml;base64,PHN2Zz4=", null],
    ["data:text/html,<script>alert(1)</script>", null],
    ["javascript:alert(1)", null],
    [" JaVaScRiPt:alert(1)", null],
    ["//evil.example/a.png", null],
    ["", null],
    [42, null],
  ])("%j becomes %j", (value, src) => {
    expect(safeMediaSrc(value)).toBe(src);
  });
});
