import "@testing-library/jest-dom/vitest";
import { fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "../../core/api";
import type { ChatMessage, ChatSummary } from "../api/chat-records";
import { ChatContext, type ChatContextValue } from "../chat-context";
import { ChatForwardDialog } from "./ChatForwardDialog";
import { forwardSections } from "./forward-choices";

const toasts = vi.hoisted(() => ({ error: vi.fn(), success: vi.fn() }));
vi.mock("../../core/ui/toast", () => ({ toast: toasts }));

const chat = (id: string, kind: ChatSummary["kind"], name: string): ChatSummary => ({ id, kind, name }) as ChatSummary;
const CHATS = {
  "1": chat("1", "direct", "Bia Souza"),
  "2": chat("2", "channel", "Design"),
  "3": chat("3", "environment", "Financeiro"),
  "4": chat("4", "enterprise", "Geral"),
  "5": chat("5", "channel", "Suporte"),
  "6": chat("6", "connect", "Parceiro Sul"),
  "7": { ...chat("7", "direct", "Conexão encerrada"), is_blocked: true },
};
const MESSAGE = { id: "30", content: { text: "olá", medias: [] }, reactions: {} } as ChatMessage;

function Where() {
  return <span data-testid="where">{useLocation().pathname}</span>;
}

function show(forward = vi.fn().mockResolvedValue({}), onClose = vi.fn()) {
  const context = { chats: CHATS } as unknown as ChatContextValue;
  render(
    <MemoryRouter initialEntries={["/c/acme/chat/9/messages"]}>
      <ChatContext.Provider value={context}>
        <Routes>
          <Route
            path="/c/:enterprise_id/chat/:chat_id/messages"
            element={
              <>
                <ChatForwardDialog message={MESSAGE} onClose={onClose} service={{ forwardMessage: forward }} />
                <Where />
              </>
            }
          />
        </Routes>
      </ChatContext.Provider>
    </MemoryRouter>,
  );
  return { forward, onClose, user: userEvent.setup() };
}

const pick = (user: ReturnType<typeof userEvent.setup>, name: string) => user.click(screen.getByRole("checkbox", { name }));
const submitButton = () => within(screen.getByRole("dialog")).getByRole("button", { name: /^Encaminh/ });

afterEach(() => vi.clearAllMocks());

describe("the chats on offer", () => {
  it.each([
    ["", [["direct", ["Bia Souza"]], ["channel", ["Design", "Geral", "Suporte", "Parceiro Sul"]], ["environment", ["Financeiro"]]]],
    ["  SUP ", [["channel", ["Suporte"]]]],
    ["geral", [["channel", ["Geral"]]]],
    ["encerrada", []],
    ["zzz", []],
  ])("query %j gives its sections: every chat one can write in, no blocked one, no empty section", (query, expected) => {
    expect(forwardSections(CHATS, query).map((section) => [section.kind, section.chats.map((entry) => entry.name)])).toEqual(expected);
  });
});

describe("ChatForwardDialog", () => {
  it("shows the sections, filters by name and says when nothing matches", async () => {
    const { user } = show();
    expect(screen.getByRole("region", { name: "Diretos" })).toBeInTheDocument();
    expect(screen.getByRole("region", { name: "Canais" })).toBeInTheDocument();
    expect(screen.getByRole("region", { name: "Ambientes" })).toBeInTheDocument();
    expect(screen.getByRole("checkbox", { name: "Geral" })).toBeInTheDocument();
    await user.type(screen.getByPlaceholderText("Buscar chat"), "fin");
    expect(screen.queryByRole("region", { name: "Canais" })).not.toBeInTheDocument();
    expect(screen.getByRole("checkbox", { name: "Financeiro" })).toBeInTheDocument();
    await user.clear(screen.getByPlaceholderText("Buscar chat"));
    await user.type(screen.getByPlaceholderText("Buscar chat"), "nada");
    expect(screen.getByText("Nenhum chat encontrado")).toBeInTheDocument();
  });

  it("counts the chosen chats on the button and drops a chat by its chip", async () => {
    const { user } = show();
    expect(submitButton()).toHaveTextContent("Encaminhar");
    expect(submitButton()).toBeDisabled();
    await pick(user, "Design");
    await pick(user, "Bia Souza");
    expect(submitButton()).toHaveTextContent("Encaminhar (2)");
    expect(submitButton()).toBeEnabled();
    await user.click(screen.getByRole("button", { name: "Remover Design" }));
    expect(submitButton()).toHaveTextContent("Encaminhar (1)");
    expect(screen.getByRole("checkbox", { name: "Design" })).toHaveAttribute("aria-checked", "false");
  });

  it("forwards to two chats with the comment and files, names the count and stays in the chat", async () => {
    const { forward, onClose, user } = show();
    await pick(user, "Design");
    await pick(user, "Financeiro");
    await user.type(screen.getByPlaceholderText("Adicionar comentário (opcional)"), "  veja  ");
    const file = new File(["x"], "nota.txt", { type: "text/plain" });
    fireEvent.change(document.querySelector<HTMLInputElement>('[data-slot="forward-file-input"]')!, { target: { files: [file] } });
    await user.click(submitButton());
    await vi.waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(forward).toHaveBeenCalledWith({ params: { message_id: "30" }, body: { chat_ids: ["2", "3"], content: { text: "veja", medias: [file] } } });
    expect(toasts.success).toHaveBeenCalledWith("Mensagem encaminhada para 2 chats");
    expect(screen.getByTestId("where")).toHaveTextContent("/c/acme/chat/9/messages");
  });

  it("forwards to one chat without content and opens it", async () => {
    const { forward, user } = show();
    await pick(user, "Bia Souza");
    await user.click(submitButton());
    expect(forward).toHaveBeenCalledWith({ params: { message_id: "30" }, body: { chat_ids: ["1"], content: {} } });
    await vi.waitFor(() => expect(screen.getByTestId("where")).toHaveTextContent("/c/acme/chat/1/messages"));
    expect(toasts.success).toHaveBeenCalledWith("Mensagem encaminhada");
  });

  it("reads 'Encaminhando...' while sending and reports the service's refusal", async () => {
    let refuse: (error: unknown) => void = () => undefined;
    const forward = vi.fn(() => new Promise((_, reject) => (refuse = reject)));
    const { onClose, user } = show(forward);
    await pick(user, "Design");
    await user.click(submitButton());
    // the query library tells its observers of a mutation's state on a later turn
    await vi.waitFor(() => expect(submitButton()).toHaveTextContent("Encaminhando..."));
    expect(submitButton()).toBeDisabled();
    refuse(new ApiError(403, "Apenas administradores podem enviar mensagens neste canal."));
    await vi.waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Apenas administradores podem enviar mensagens neste canal."));
    expect(onClose).not.toHaveBeenCalled();
    await vi.waitFor(() => expect(submitButton()).toHaveTextContent("Encaminhar (1)"));
  });

  it("clears search, choice, comment and files when closed", async () => {
    const { onClose, user } = show();
    await user.type(screen.getByPlaceholderText("Buscar chat"), "des");
    await pick(user, "Design");
    await user.type(screen.getByPlaceholderText("Adicionar comentário (opcional)"), "oi");
    fireEvent.change(document.querySelector<HTMLInputElement>('[data-slot="forward-file-input"]')!, { target: { files: [new File(["x"], "a.txt")] } });
    await user.keyboard("{Escape}");
    expect(onClose).toHaveBeenCalled();
    // the host here keeps the message, so the same dialog shows again, emptied
    expect(screen.getByPlaceholderText("Buscar chat")).toHaveValue("");
    expect(screen.getByPlaceholderText("Adicionar comentário (opcional)")).toHaveValue("");
    expect(screen.queryByRole("button", { name: "Remover a.txt" })).not.toBeInTheDocument();
    expect(submitButton()).toHaveTextContent(/^Encaminhar$/);
  });

  it("refuses a file over 50 MiB by name and keeps the others", () => {
    show();
    const big = new File(["x"], "video.mp4");
    Object.defineProperty(big, "size", { value: 50 * 1024 * 1024 + 1 });
    const small = new File(["x"], "foto.png");
    fireEvent.change(document.querySelector<HTMLInputElement>('[data-slot="forward-file-input"]')!, { target: { files: [big, small] } });
    expect(toasts.error).toHaveBeenCalledWith("video.mp4 excede 50MB");
    expect(screen.getByRole("button", { name: "Remover foto.png" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Remover video.mp4" })).not.toBeInTheDocument();
  });
});
