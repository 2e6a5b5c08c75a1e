import { describe, expect, it } from "vitest";
import { commentErrorText } from "./comment-errors";
import { addCommentFiles, validateCommentFile } from "./comment-files";
import { flattenComments, mergeComment, seedNewestComments, serviceCount, withoutComment, type CommentPages } from "./comment-list-cache";

const GiB = 1024 ** 3;
const file = (name: string, size = 10) => ({ name, size });
const failure = (data: unknown, status = 422) => Object.assign(new Error("Request failed"), { response: { status, data } });

describe("the cached pages of a card's comments", () => {
  const stored = { id: 7, uuid: "u-7", comment: "Olá" };
  /** Pages newest first, each given by its comment ids. */
  const pages = (...ids: (number | Record<string, unknown>)[][]): CommentPages => ({
    pages: ids.map((list, i) => ({ data: list.map((c) => (typeof c === "number" ? { id: c, uuid: `u-${c}` } : c)), next_cursor: i < ids.length - 1 ? `c${i}` : null })),
    pageParams: ids.map((_, i) => (i === 0 ? null : `c${i - 1}`)),
  });
  const ids = (cache: unknown) => flattenComments(cache as CommentPages).map((c) => (c as { id?: number }).id);

  it.each([
    ["a new comment at the end of the newest page", pages([7], [3, 5]), { id: 8, uuid: "u-8" }, [3, 5, 7, 8], true],
    ["the answer of a comment the push delivered first (same id)", pages([7]), { ...stored, comment: "Olá!" }, [7], false],
    ["a copy known only by its uuid", pages([{ uuid: "u-9", comment: "..." }]), { id: 9, uuid: "u-9", comment: "Pronto" }, [9], false],
    ["a comment an older page holds", pages([7], [3, 5]), { id: 3, comment: "editado" }, [3, 5, 7], false],
  ])("merges %s", (_case, cache, comment, order, added) => {
    const merged = mergeComment(cache, comment);
    expect(ids(merged.cache)).toEqual(order);
    expect(merged.added).toBe(added);
  });

  it("leaves a list not loaded yet for its first read", () => {
    expect(mergeComment(undefined, stored)).toEqual({ cache: undefined, added: false });
  });

  it("removes a comment from whichever page holds it, once", () => {
    const first = withoutComment(pages([7, 8], [3]), 3);
    expect(first.removed).toBe(true);
    expect(ids(first.cache)).toEqual([7, 8]);
    expect(withoutComment(first.cache, 3)).toEqual({ cache: first.cache, removed: false });
  });

  it("reads the pages oldest first without repeats where pushes and pages overlap", () => {
    // a comment pushed into the newest page, then read again on the older page that now holds it
    expect(ids(pages([9, 10], [8, 9], [2, 3]))).toEqual([2, 3, 8, 9, 10]);
  });

  it.each([
    ["nothing cached: the first page with its cursor", undefined, { pages: [{ data: [{ id: 5 }, { id: 6 }], next_cursor: "older" }], pageParams: [null] }],
    ["pages cached: merged into the newest, older pages and cursors kept", pages([5], [1, 2]), {
        pages: [
          { data: [{ id: 5, uuid: "u-5" }, { id: 6 }], next_cursor: "c0" },
          { data: [{ id: 1, uuid: "u-1" }, { id: 2, uuid: "u-2" }], next_cursor: null },
        ],
        pageParams: [null, "c0"],
      }],
  ])("seeds the newest comments of the card details: %s", (_case, cache, expected) => {
    expect(seedNewestComments(cache, [{ id: 5 }, { id: 6 }], "older")).toEqual(expected);
  });

  it.each([
    [{ comments_count: 4 }, 4],
    [{ comments_count: 0 }, 0],
    [{ comments_count: -1 }, undefined],
    [{}, undefined],
    [null, undefined],
  ])("reads the service's count from %j", (answer, count) => {
    expect(serviceCount(answer)).toBe(count);
  });
});

describe("files of a comment", () => {
  it.each([
    ["setup.EXE", 10, { reason: "blocked_extension", extension: "exe" }],
    ["video.mp4", 2 * GiB, { reason: "too_large", limitBytes: GiB }],
    ["relatorio.pdf", 10, null],
  ])("%s of %d bytes", (name, size, refusal) => {
    expect(validateCommentFile(file(name, size))).toEqual(refusal);
  });

  it("keeps two of four added to a composer holding eight, and drops refused files with their text", () => {
    const held = Array.from({ length: 8 }, (_, i) => file(`f${i}.txt`));
    const added = addCommentFiles(held, [file("a.txt"), file("setup.EXE"), file("b.txt"), file("c.txt"), file("grande.mov", 2 * GiB)]);
    expect(added.files.map((f) => f.name).slice(8)).toEqual(["a.txt", "b.txt"]);
    expect(added.overLimit).toBe(true);
    expect(added.refusals).toEqual(["Arquivos .exe não são permitidos.", "grande.mov excede o limite de 1.0 GB."]);
  });
});

describe("the text of a failed comment write", () => {
  it.each([
    ["a text error", failure({ error: "Card arquivado" }), "Card arquivado"],
    ["an attachment over the form limit", failure({ error: { "attachments.0": ["The attachments.0 must not be greater than 51200 kilobytes."] } }), "O Anexo excede o limite permitido de 50MB."],
    ["field errors joined by lines", failure({ errors: { comment: "Escreva um comentário!", "attachments.1": ["Arquivos .exe não são permitidos."] } }), "Escreva um comentário!\nArquivos .exe não são permitidos."],
    ["the body's message", failure({ message: "Você não tem permissão" }, 403), "Você não tem permissão"],
    ["nothing readable", failure(undefined, 500), "Erro ao enviar comentário"],
  ])("%s", (_case, error, text) => {
    expect(commentErrorText(error, "Erro ao enviar comentário", { attachment: "Anexo" })).toBe(text);
  });
});
