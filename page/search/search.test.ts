import { describe, expect, it } from "vitest";
import type { Environment } from "../environments";
import { cardDestination, chatPath, notePath } from "./open-hit";
import { parseSearchAnswer, searchParams } from "./search-api";
import { chatSubtitle, chatTitle, fileExtension, fileKind, initials, looksLikeAddress, messageText } from "./search-rows";

const UUID = "2b3c4d5e-0001-4b00-9b00-000000000001";

describe("search parameters", () => {
  it.each([
    ["blank text, all kinds", "  ", "tudo", true, true, {}],
    ["text for every kind", "abc", "tudo", true, true, { q: "abc" }],
    ["cards with both chips", "abc", "cards", true, true, { q: "abc", type: "cards", assigned_to_me: true, created_by_me: true }],
    ["notes take only 'Criadas por mim'", "abc", "notas", true, true, { q: "abc", type: "notas", created_by_me: true }],
    ["chats take no chip", "abc", "chats", true, true, { q: "abc", type: "chats" }],
  ] as const)("%s", (_label, text, kind, assigned, created, expected) => {
    expect(searchParams(text, kind, assigned, created)).toEqual(expected);
  });

  it("reads lists that come bare or as {data}, and drops entries it cannot read", () => {
    const results = parseSearchAnswer({
      data: {
        cards: { data: [{ id: 1, title: "A" }, { title: "no id" }] },
        chats: [{ id: 2, name: "Geral", chat_type: "channel" }],
        documentos: { anexos: [{ id: 3, name: "x.pdf" }], inputs: { data: [{ id: 4, name: "y" }] } },
      },
    });
    expect(results.cards.map((c) => c.id)).toEqual([1]);
    expect(results.chats).toHaveLength(1);
    expect([results.anexos.length, results.inputs.length, results.conversas.length]).toEqual([1, 1, 0]);
  });
});

describe("search rows", () => {
  it.each([
    ["an environment chat leads with the board", { name: "Geral", chat_type: "environment", environment: { name: "Produto" } }, "Produto", "—"],
    ["a channel leads with its name", { name: "Avisos", chat_type: "channel", environment: { name: "Produto" } }, "Avisos", "Produto"],
    ["a uuid name gives way to the board", { name: UUID, chat_type: "channel", environment: { name: "Marketing" } }, "Marketing", "—"],
    ["nothing readable", { name: UUID, chat_type: "environment", environment: null }, "Ambiente sem nome", "—"],
    ["a direct chat without names", { name: "", chat_type: "direct", environment: null }, "Sem nome", "—"],
  ])("%s", (_label, chat, title, subtitle) => {
    expect(chatTitle(chat)).toBe(title);
    expect(chatSubtitle(chat) ?? "—").toBe(subtitle);
  });

  it.each([
    [{ extension: ".PDF", name: "a.doc" }, "pdf"],
    [{ extension: null, name: "report.final.PDF" }, "pdf"],
    [{ name: "README" }, ""],
  ])("the extension of %j is %s", (file, extension) => {
    expect(fileExtension(file)).toBe(extension);
  });

  it.each([
    [{ kind: "document" }, false, "document"],
    [{ is_image: true }, false, "image"],
    [{ name: "clip.MOV" }, false, "video"],
    [{ name: "voz.opus" }, false, "audio"],
    [{ name: "a.txt" }, false, "file"],
    [{ name: "a.mp3" }, true, "input"],
  ])("the kind of %j (field file: %s) is %s", (file, isInput, kind) => {
    expect(fileKind(file, isInput)).toBe(kind);
  });

  it("says what a message holds, and whose initials it shows", () => {
    const base = { message_id: 1, chat: { id: 1, name: "x" }, sender: null, is_read: true, attachment: null, content: null };
    expect(messageText({ ...base, content: "oi" })).toBe("oi");
    expect(messageText({ ...base, content: "Envio `relatorio-final.pdf` de *manhã*." })).toBe("Envio relatorio-final.pdf de manhã.");
    expect(messageText({ ...base, attachment: { type: "video" } })).toBe("Vídeo");
    expect(messageText({ ...base, attachment: { type: "sticker" } })).toBe("Anexo");
    expect(messageText(base)).toBeNull();
    expect([initials("ana maria souza"), initials("  "), initials("Bob")]).toEqual(["AM", "?", "B"]);
  });

  it.each([
    ["🚀", false],
    ["https://x/y.png", true],
    ["/storage/a.png", true],
    ["icon.svg", true],
  ])("%s looks like an address: %s", (icon, address) => {
    expect(looksLikeAddress(icon)).toBe(address);
  });
});

describe("opening a hit", () => {
  const env = (uuid: string, id: number) => ({ id, uuid, name: "E" }) as Environment;
  const card = { id: 7, uuid: "card-uuid", title: "T", type: "tarefa", environment: { id: 5, uuid: "env-b", name: "B" } };

  it.each([
    ["a card of the current board opens in place", card, "env-b", { kind: "in-place" }],
    ["a private card opens in place", { ...card, type: "privado" }, "env-a", { kind: "in-place" }],
    ["a card on no board opens in place", { ...card, environment: null }, "env-a", { kind: "in-place" }],
  ])("%s", (_label, hit, current, expected) => {
    expect(cardDestination(hit, { companySegment: "c", currentEnvironmentUuid: current, environments: [env("env-b", 5)] })).toEqual(expected);
  });

  it("a card of another board goes to that board with open_task, using the company's record of the board", () => {
    const known = env("env-b", 5);
    const destination = cardDestination(card, { companySegment: "comp", currentEnvironmentUuid: "env-a", environments: [known] });
    expect(destination).toEqual({ kind: "navigate", path: "/c/comp/e/env-b/k?open_task=card-uuid", environment: known });
  });

  it("builds the chat and note addresses, encoded", () => {
    expect(chatPath("c", 3, 99)).toBe("/c/c/chat/3/messages?message=99");
    expect(notePath("c", { id: null, numeric_id: 12 })).toBe("/c/c/notes?note=12");
    expect(notePath("c", { id: null, numeric_id: null })).toBe("/c/c/notes");
  });
});
