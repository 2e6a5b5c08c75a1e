import "@testing-library/jest-dom/vitest";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import type { ChatMessage } from "../api/chat-records";
import type { MessageGroup } from "../messages/grouping";
import { systemText } from "./message-format";
import { MessageGroupView, type MessageHandlers } from "./MessageGroupView";
import { metaLabel, splitWebhookText, webhookCardOf } from "./webhook-card";

vi.mock("../text/ChatMessageText", () => ({ ChatMessageText: ({ text }: { text: string }) => <span>{text}</span> }));

const ME = { id: 1, name: "Eu" };
const BIA = { id: 2, name: "Bia" };
const ago = (ms: number) => new Date(Date.now() - ms).toISOString();
const msg = (fields: Partial<ChatMessage>): ChatMessage => ({ id: "1", content: { text: "oi", medias: [] }, author: ME, sent_at: ago(60_000), reactions: {}, ...fields });
const groupOf = (...messages: ChatMessage[]): MessageGroup => ({ id: messages[0]!.id, author: messages[0]!.author, timestamp: messages[0]!.sent_at, messages, firstIndex: 0, lastIndex: messages.length - 1 });
const handlers = (): MessageHandlers => ({
  react: vi.fn(),
  reply: vi.fn(),
  markUnread: vi.fn(),
  startEdit: vi.fn(),
  cancelEdit: vi.fn(),
  saveEdit: vi.fn(async () => true),
  remove: vi.fn(),
  copy: vi.fn(),
  downloadAll: vi.fn(),
  openProfile: vi.fn(),
  openCard: vi.fn(),
  jumpTo: vi.fn(),
  retry: vi.fn(),
  discard: vi.fn(),
});
const view = (group: MessageGroup, on = handlers()) => {
  render(<MessageGroupView group={group} compact={false} currentUserId={ME.id} highlightedId={null} editingId={null} handlers={on} chat={null} />);
  return on;
};
const photo = (id: string) => ({ id, url: "http://127.0.0.1:8787/api/chats/medias/" + id, type: "image/png", name: `${id}.png`, size: 1 });

/** Points at every message, as the hover bar shows only for the row in use. */
async function hoverAll() {
  for (const row of document.querySelectorAll<HTMLElement>('[data-slot="chat-message"]')) await userEvent.hover(row);
}

async function menuLabels() {
  await hoverAll();
  await userEvent.click(screen.getByRole("button", { name: "Mais ações" }));
  return within(await screen.findByRole("menu")).getAllByRole("menuitem").map((item) => item.textContent);
}

describe("message body", () => {
  it("quotes a deleted parent as deleted and still jumps to it", async () => {
    const on = view(groupOf(msg({ parent: { id: "9", text: "antes", author: BIA, deleted_at: ago(1000) } })));
    const quote = screen.getByRole("button", { name: "Ir para mensagem original" });
    expect(quote).toHaveTextContent("Mensagem original apagada");
    await userEvent.click(quote);
    expect(on.jumpTo).toHaveBeenCalledWith("9");
  });

  it("quotes a parent's text without its markup", () => {
    view(groupOf(msg({ parent: { id: "9", text: "o card *Pesquisa* em `docs`", author: BIA, deleted_at: null } })));
    expect(screen.getByRole("button", { name: "Ir para mensagem original" })).toHaveTextContent("o card Pesquisa em docs");
  });

  it("names the forwarded author when the source chat has no name", () => {
    view(groupOf(msg({ forwarded_from: { chat: null, author: BIA, text: "original" } })));
    expect(screen.getByText("Encaminhada de Bia")).toBeInTheDocument();
  });

  it("shows an edited message with its mark and a deleted one without actions", async () => {
    view(groupOf(msg({ id: "1", edited_at: ago(10) }), msg({ id: "2", deleted_at: ago(5) })));
    expect(screen.getByText("(editado)")).toBeInTheDocument();
    expect(screen.getByText("Esta mensagem foi apagada")).toBeInTheDocument();
    await userEvent.hover(screen.getByText("Esta mensagem foi apagada"));
    expect(screen.queryByRole("button", { name: "Mais ações" })).toBeNull();
    await userEvent.hover(screen.getByText("(editado)"));
    expect(screen.getAllByRole("button", { name: "Mais ações" })).toHaveLength(1);
  });

  it("offers saving all media only with more than one", async () => {
    view(groupOf(msg({ id: "1", content: { text: "", medias: [photo("a"), photo("b")] } }), msg({ id: "2", content: { text: "", medias: [photo("c")] } })));
    const [two, one] = document.querySelectorAll<HTMLElement>('[data-slot="chat-message"]');
    await userEvent.hover(two!);
    expect(screen.getByRole("button", { name: "Salvar todas as mídias" })).toBeInTheDocument();
    await userEvent.unhover(two!);
    await userEvent.hover(one!);
    expect(screen.queryByRole("button", { name: "Salvar todas as mídias" })).toBeNull();
  });

  it("never shows a picture from outside the service's file addresses", () => {
    view(groupOf(msg({ author: BIA, content: { text: "", medias: [{ ...photo("x"), url: "https://elsewhere.test/x.png" }, { ...photo("y"), url: "javascript:alert(1)" }] } })));
    expect(screen.queryByRole("img")).toBeNull();
  });
});

describe("message menu", () => {
  it("lists edit and delete for an own message under five minutes, in order", async () => {
    view(groupOf(msg({ sent_at: ago(4 * 60_000 + 59_000) })));
    expect(await menuLabels()).toEqual(["Editar", "Responder", "Encaminhar", "Criar tarefa", "Copiar", "Excluir"]);
  });

  it("offers neither edit nor delete after five minutes, and marks other people's messages unread", async () => {
    view(groupOf(msg({ author: BIA, sent_at: ago(6 * 60_000) })));
    expect(await menuLabels()).toEqual(["Marcar como não lido", "Responder", "Encaminhar", "Criar tarefa", "Copiar"]);
  });
});

describe("system lines and webhook cards", () => {
  it.each([
    [{ kind: "member_added", target: { name: "Bia" } }, "Eu adicionou Bia ao canal"],
    [{ kind: "chat_renamed", new_value: "Novo" }, 'Eu renomeou o canal para "Novo"'],
    [{ kind: "chat_visibility_updated", new_value: "PRIVATE" }, "Eu mudou a visibilidade para Privado"],
    [{ kind: "something_else" }, null],
  ])("%j reads %s", (system, text) => {
    expect(systemText(msg({ system }))).toBe(text);
  });

  it("draws nothing for an unknown system kind", () => {
    const { container } = render(<MessageGroupView group={groupOf(msg({ system: { kind: "nope" } }))} compact={false} currentUserId={1} highlightedId={null} editingId={null} handlers={handlers()} chat={null} />);
    expect(container).toBeEmptyDOMElement();
  });

  it("takes the title from the bold part and the message without the leading sign", () => {
    expect(splitWebhookText("✅ **Deploy feito** versão 2 no ar")).toEqual({ title: "Deploy feito", message: "versão 2 no ar" });
    expect(splitWebhookText("  só texto ")).toEqual({ message: "só texto" });
    expect(webhookCardOf(msg({ system: { webhook_source: "ci", webhook_type: "unknown" }, content: { text: "**T** x", medias: [] } }))).toMatchObject({ source: "ci", title: "T", message: "x" });
    expect(metaLabel("orderId")).toBe("Order Id");
    expect(metaLabel("build_number.total")).toBe("Build number total");
  });

  it("lists no type row for an unknown type and links details only for web addresses", () => {
    const webhook = { source: "github", type: "unknown", meta: { buildId: 7 }, url: "javascript:alert(1)" };
    view(groupOf(msg({ author: null, content: { text: "", medias: [], webhook } })));
    expect(screen.getByText("Origem")).toBeInTheDocument();
    expect(screen.queryByText("Tipo")).toBeNull();
    expect(screen.getByText("Build Id")).toBeInTheDocument();
    expect(screen.queryByText("Ver detalhes")).toBeNull();
  });
});
