import { describe, expect, it } from "vitest";
import { commentErrorText } from "./comment-errors";
import { addCommentFiles, validateCommentFile } from "./comment-files";
import { mergeComment, serviceCount, withoutComment } from "./comment-list-cache";

const GiB = 1024 ** 3;
const file = (name: string, size = 10) => ({ name, size });
const failure = (data: unknown, status = 422) => Object.assign(new Error("Request failed"), { response: { status, data } });

describe("merging comments into the cached list", () => {
  const stored = { id: 7, uuid: "u-7", comment: "Olá" };

  it.each([
    ["a new comment at the end", [stored], { id: 8, uuid: "u-8", comment: "Novo" }, [7, 8]],
    ["the answer of a comment the push delivered first (same id)", [stored], { id: 7, uuid: "u-7", comment: "Olá!" }, [7]],
    ["a copy known only by its uuid", [{ uuid: "u-9", comment: "..." }], { id: 9, uuid: "u-9", comment: "Pronto" }, [9]],
    ["a list not loaded yet", undefined, stored, [7]],
  ])("%s", (_case, list, comment, ids) => {
    expect((mergeComment(list, comment) as { id: number }[]).map((c) => c.id)).toEqual(ids);
  });

  it("removes a comment once and says whether it was there", () => {
    const first = withoutComment([stored, { id: 8 }], 7);
    expect(first).toEqual({ list: [{ id: 8 }], removed: true });
    expect(withoutComment(first.list, 7).removed).toBe(false);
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
