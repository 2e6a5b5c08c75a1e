import { describe, expect, it } from "vitest";
import { shouldAdvanceWpStatus } from "./delivery-state";
import { formatWpListTime, isVideoTooLargeError, normalizeWpContact, normalizeWpMessage, normalizeWpStatus, normalizeWpType, wpFileNameFromUrl, wpInitials } from "./wp-records";

describe("normalizeWpType", () => {
  it.each([
    ["", "text"], ["TEXT", "text"], ["conversation", "text"], ["chat", "text"], ["image", "image"], ["imagem", "image"],
    ["video", "video"], ["ptt", "audio"], ["voice", "audio"], ["audio", "audio"], ["documento", "document"],
    ["document", "document"], ["sticker", "sticker"], ["system", "system"], ["location", "not_supported"], [undefined, "text"],
  ])("%s gives %s", (type, expected) => expect(normalizeWpType(type)).toBe(expected));
});

describe("normalizeWpStatus", () => {
  it.each([
    ["pending", false, "pending"], ["SENT", false, "sent"], ["delivered", false, "delivered"], ["Read", false, "read"],
    ["failed", false, "failed"], [0, false, "pending"], [1, false, "sent"], [2, false, "delivered"], [3, false, "read"],
    ["3", false, "read"], ["weird", true, "read"], ["weird", false, "sent"], [undefined, false, "sent"], [null, true, "read"],
  ])("%s (read %s) gives %s", (status, read, expected) => expect(normalizeWpStatus(status, read)).toBe(expected));
});

describe("shouldAdvanceWpStatus", () => {
  const states = ["pending", "sent", "delivered", "read", "failed"];
  const rank: Record<string, number> = { pending: 0, sent: 1, delivered: 2, read: 3, failed: -1 };
  const pairs = states.flatMap((from) => states.map((to) => [from, to, from !== to && (to === "failed" || rank[to]! > rank[from]!)] as const));

  it.each(pairs)("%s → %s: %s", (from, to, expected) => expect(shouldAdvanceWpStatus(from, to)).toBe(expected));

  it("compares without case and treats unknown states as unranked", () => {
    expect(shouldAdvanceWpStatus("READ", "read")).toBe(false);
    expect(shouldAdvanceWpStatus("DELIVERED", "read")).toBe(true);
    expect(shouldAdvanceWpStatus("", "pending")).toBe(true);
    expect(shouldAdvanceWpStatus("read", "bogus")).toBe(false);
  });
});

describe("normalizeWpMessage", () => {
  it("reads an outgoing text in its loose spellings", () => {
    const message = normalizeWpMessage({ key: { id: "abc", fromMe: true }, message: { extendedTextMessage: { text: "olá" } }, status: 2 });
    expect(message).toMatchObject({ id: "abc", side: "me", type: "text", text: "olá", status: "delivered", read: false });
  });

  it("reads READ without a read key as read", () => {
    expect(normalizeWpMessage({ id: 1, status: "READ" })).toMatchObject({ id: "1", read: true, status: "read", side: "client" });
  });

  it.each([
    [{ event: "conversation_ended" }, "Atendimento encerrado", "conversation_ended"],
    [{ event: "conversation_closed" }, "Atendimento encerrado", "conversation_closed"],
    [{ event: "conversation_started" }, "Atendimento iniciado", "conversation_started"],
    [{ event: "assigned", text: "Atribuído a Ana" }, "Atribuído a Ana", "assigned"],
  ])("a system message %j reads %s", (content, text, event) => {
    const message = normalizeWpMessage({ id: 9, type: "system", content: JSON.stringify(content) });
    expect(message).toMatchObject({ isSystem: true, text, systemEvent: event });
  });

  it("a system message that is not JSON shows its raw content", () => {
    expect(normalizeWpMessage({ id: 9, type: "system", content: "cliente entrou" }).text).toBe("cliente entrou");
  });

  it("an unsupported type shows the fixed text", () => {
    expect(normalizeWpMessage({ id: 1, type: "location", content: "x" }).text).toBe("Formato de mensagem não suportado pelo sistema.");
  });

  it("reads a numeric time as seconds and a text one as a date", () => {
    const fromSeconds = normalizeWpMessage({ id: 1, created_at: 1_700_000_000 });
    expect(fromSeconds.date).toBe(new Date(1_700_000_000_000).toISOString());
    const fromText = normalizeWpMessage({ id: 1, created_at: "2026-03-04T10:20:00Z" });
    expect(fromText.date).toBe("2026-03-04T10:20:00.000Z");
    const unparsable = normalizeWpMessage({ id: 1, created_at: "ontem" });
    expect([unparsable.time, unparsable.date]).toEqual(["ontem", undefined]);
    expect(normalizeWpMessage({ id: 1, time: "09:15" }).time).toBe("09:15");
  });

  it("reads media, quotes and the conversation flag", () => {
    const message = normalizeWpMessage({
      id: 3,
      type: "image",
      url: "https://cdn.example/a.jpg",
      media_urls: JSON.stringify({ original: "https://cdn.example/o.jpg" }),
      quoted_message_id: 7,
      quoted_message: { id: 7, direction: "outbound", type: "ptt" },
      is_current_conversation: false,
    });
    expect(message).toMatchObject({
      mediaUrl: "https://cdn.example/a.jpg",
      mediaUrls: { original: "https://cdn.example/o.jpg" },
      quotedMessageId: "7",
      quotedMessage: { id: "7", isMine: true, type: "audio", text: "🎤 Áudio" },
      isCurrentConversation: false,
      editedAt: null,
      errorCode: null,
    });
    expect(normalizeWpMessage({ id: 3, media_urls: "{not json" }).mediaUrls).toBeUndefined();
  });

  it("gives a message without an id a fresh one", () => {
    const a = normalizeWpMessage({ content: "x" });
    const b = normalizeWpMessage({ content: "x" });
    expect(a.id).not.toBe(b.id);
  });
});

describe("normalizeWpContact", () => {
  it("fills the canonical keys from the compact spelling", () => {
    const contact = normalizeWpContact({
      id: "c-1",
      profilepicture: "p.png",
      unreadcount: 4,
      activeconversation: { id: 5, wpnumberid: 2, status: "open" },
      pipeline: { id: 1, name: "Novo", environment: { id: 3, name: "Produto" }, column: { name: "Entrada" } },
    });
    expect(contact).toMatchObject({
      profile_picture: "p.png",
      created_at: "",
      unread: 4,
      unreadcount: 4,
      active_conversation: { id: "5", wp_number_id: "2" },
      environment: { id: 3, name: "Produto" },
      column: { name: "Entrada" },
      card_deleted: false,
    });
  });

  it.each([
    [{ card_deleted_at: "2026-01-01" }],
    [{ deleted_at: "2026-01-01" }],
    [{ card: { deleted_at: "2026-01-01" } }],
    [{ card_deleted: true }],
    [{ is_deleted: true }],
  ])("counts the card deleted for %j", (fields) => expect(normalizeWpContact({ id: "c", ...fields }).card_deleted).toBe(true));
});

describe("small formatters", () => {
  it.each([["", "WA"], ["ana", "A"], ["Ana Maria Souza", "AM"], ["  joão   silva ", "JS"]])("initials of %j are %s", (name, expected) =>
    expect(wpInitials(name)).toBe(expected),
  );

  it.each([
    [{ status: 422, message: "Vídeo acima de 16 MB" }, true],
    [{ status: 422, message: "limit 16mb" }, true],
    [{ status: 500, message: "16 MB" }, false],
    [{ status: 422, message: "inválido" }, false],
  ])("video too large %j: %s", (error, expected) => expect(isVideoTooLargeError(error)).toBe(expected));
});

describe("wpFileNameFromUrl", () => {
  it.each([
    ["https://cdn.example/files/proposta%20final.pdf", "proposta final.pdf"],
    ["https://cdn.example/files/..%2F..%2Fetc%2Fpasswd", ".._.._etc_passwd"],
    ["https://cdn.example/a/%E2%80%AEfdp.exe", "fdp.exe"],
    ["https://cdn.example/a/100%zz.pdf", "100%zz.pdf"],
    ["https://cdn.example/", "Arquivo"],
    ["não é url", "Arquivo"],
    [null, "Arquivo"],
  ])("%s gives %s", (url, name) => expect(wpFileNameFromUrl(url)).toBe(name));

  it("names a document message after its address when the service sends no name", () => {
    expect(normalizeWpMessage({ id: 1, type: "document", url: "https://cdn.example/x/contrato%2Fv2.pdf" }).fileName).toBe("contrato_v2.pdf");
    expect(normalizeWpMessage({ id: 1, type: "document", file_name: "../a.pdf", url: "https://cdn.example/x/b.pdf" }).fileName).toBe(".._a.pdf");
  });
});

describe("formatWpListTime", () => {
  const now = new Date(2026, 11, 17, 15, 0);
  it.each([
    [new Date(2026, 11, 17, 9, 5).toISOString(), "09:05"],
    ["2026-12-17 08:30:00", "08:30"],
    [new Date(2026, 11, 16, 23, 59).toISOString(), "Ontem"],
    [new Date(2026, 11, 15, 0, 1).toISOString(), "Anteontem"],
    [new Date(2026, 11, 14, 12, 0).toISOString(), "14/12/2026"],
    ["às 10:42 de algum dia", "10:42"],
    ["nunca", ""],
    [null, ""],
  ])("%s shows as %s", (value, shown) => expect(formatWpListTime(value, now)).toBe(shown));
});
