import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AuthContext, authValueFor, type User } from "../../auth";
import type { ChatDetail } from "../api/chat-records";
import { ChatContext, type ChatContextValue } from "../chat-context";
import { ChatComposer } from "./ChatComposer";
import { replyInComposer } from "./composer-requests";
import { registerScheduleDialog, type ScheduleDialogProps } from "./schedule-entry";
import { draftKey, DRAFT_DELAY_MS } from "./draft";

const service = vi.hoisted(() => ({ sendMessage: vi.fn(), sendTyping: vi.fn() }));
const toasts = vi.hoisted(() => ({ error: vi.fn(), success: vi.fn() }));
vi.mock("../api/chat-service", () => ({ chatService: service }));
vi.mock("../../core/ui/toast", () => ({ toast: toasts }));
// The picker itself is tested with its catalogue; here only what it hands over matters.
vi.mock("../emoji", () => ({ EmojiPicker: ({ onPick }: { onPick: (emoji: string) => void }) => <button onClick={() => onPick("👍")}>Thumbs Up</button> }));
// The picker is tested on its own; here it hands over one GIF, downloaded as a file.
vi.mock("../gif", () => ({
  GifPicker: ({ onSelect }: { onSelect: (gif: { id: string; src: string }) => void }) => <button onClick={() => onSelect({ id: "7", src: "https://g.test/7.gif" })}>Um GIF</button>,
  downloadGif: async (gif: { id: string }) => new File(["GIF89a"], `gif-${gif.id}.gif`, { type: "image/gif" }),
}));
vi.mock("../../editor", async (original) => ({ ...(await original<object>()), useMentionableUsers: () => [], fetchLinkPreview: vi.fn(async () => ({ title: "Exemplo" })) }));

const ME = { id: 1, name: "Olga Dona", email: "olga@x.test" } as User;
const participant = (id: number, name: string) => ({ user: { id, name, email: null, photo: null, status: null }, role: "member" as const, color: "#123456", letter: name[0] });

function channel(id: string, name: string): ChatDetail {
  return {
    id,
    kind: "enterprise",
    name,
    participants: [participant(1, "Olga Dona"), participant(2, "Marcos Gerente"), participant(3, "Mariana Membro")],
    settings: { visibility: "public", only_admins_can_post: false },
  } as ChatDetail;
}

function show(chat: ChatDetail, chats: ChatContextValue["chats"] = {}) {
  const context = { chats, currentChat: chat, updateChat: vi.fn() } as unknown as ChatContextValue;
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const view = (next: ChatDetail) => (
    <QueryClientProvider client={client}>
      <AuthContext.Provider value={authValueFor(ME)}>
        <ChatContext.Provider value={{ ...context, currentChat: next }}>
          <ChatComposer chat={next} />
        </ChatContext.Provider>
      </AuthContext.Provider>
    </QueryClientProvider>
  );
  const result = render(view(chat));
  return { ...result, switchTo: (next: ChatDetail) => result.rerender(view(next)) };
}

const field = () => screen.getByRole("textbox");
const file = (name: string, bytes = 10, type = "text/plain") => {
  const made = new File(["x"], name, { type });
  Object.defineProperty(made, "size", { value: bytes });
  return made;
};

beforeEach(() => {
  localStorage.clear();
  globalThis.URL.createObjectURL ??= () => "blob:local";
  globalThis.URL.revokeObjectURL ??= () => undefined;
  service.sendTyping.mockResolvedValue({});
  service.sendMessage.mockImplementation(async (message: { body: { client_id: string } }) => ({
    data: { id: "900", content: { text: "", medias: [] }, reactions: {}, client_id: message.body.client_id },
  }));
});
afterEach(() => {
  vi.useRealTimers();
  vi.clearAllMocks();
});

describe("chat composer", () => {
  it("picks a person from the @ suggestions as a chip and sends their id with the text", async () => {
    const user = userEvent.setup();
    show(channel("7", "Geral"));
    await user.click(field());
    await user.keyboard("oi @Mar");
    const options = await screen.findAllByRole("option");
    expect(options.map((option) => option.textContent)).toEqual([expect.stringContaining("Marcos Gerente"), expect.stringContaining("Mariana Membro")]);
    fireEvent.mouseDown(options[1]!);
    expect(field().querySelector("[data-mention-id='3']")?.textContent).toBe("@Mariana Membro");
    await user.keyboard("{Enter}");
    await waitFor(() => expect(service.sendMessage).toHaveBeenCalledTimes(1));
    const [message] = service.sendMessage.mock.calls[0]!;
    expect(message.body.content).toMatchObject({ text: "oi @Mariana Membro", mentions: [{ user_id: 3 }] });
    expect(field().textContent).toBe("");
  });

  it("keeps a draft per chat, written after a pause, and shows it again on coming back", async () => {
    const user = userEvent.setup();
    const view = show(channel("7", "Geral"));
    await user.click(field());
    await user.keyboard("rascunho");
    // Switching before the pause ends still keeps the last keys.
    view.switchTo(channel("8", "Outro"));
    expect(localStorage.getItem(draftKey("7"))).toBe("rascunho");
    expect(field().textContent).toBe("");
    view.switchTo(channel("7", "Geral"));
    expect(field().textContent).toBe("rascunho");
  });

  it("writes the draft once per pause, not per key", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    const setItem = vi.spyOn(Storage.prototype, "setItem");
    show(channel("7", "Geral"));
    await user.click(field());
    await user.keyboard("abc");
    const draftWrites = () => setItem.mock.calls.filter(([key]) => key === draftKey("7")).length;
    expect(draftWrites()).toBe(0);
    act(() => vi.advanceTimersByTime(DRAFT_DELAY_MS));
    expect(draftWrites()).toBe(1);
    expect(localStorage.getItem(draftKey("7"))).toBe("abc");
    setItem.mockRestore();
  });

  it("keeps ten of twelve files and refuses one over 50 MiB by name", async () => {
    show(channel("7", "Geral"));
    const composer = field().closest("[data-slot='chat-composer']")!;
    const dropped = [...Array.from({ length: 11 }, (_, i) => file(`f${i + 1}.txt`)), file("grande.mp4", 60_000_000, "video/mp4"), file("f12.txt")];
    fireEvent.drop(composer, { dataTransfer: { files: dropped, types: ["Files"] } });
    expect(document.querySelectorAll("[data-slot='composer-attachment']")).toHaveLength(10);
    expect(toasts.error).toHaveBeenCalledWith("grande.mp4 excede o limite de 50MB");
    expect(toasts.error).toHaveBeenCalledWith("O limite máximo é de 10 arquivos por mensagem.");
  });

  it("does not take the keys of a focused button, and takes a key typed on the page", async () => {
    const user = userEvent.setup();
    show(channel("7", "Geral"));
    // The composer takes the focus when shown.
    await waitFor(() => expect(document.activeElement).toBe(field()));
    const button = screen.getByRole("button", { name: "Arquivos" });
    button.focus();
    await user.keyboard("x");
    expect(document.activeElement).toBe(button);
    button.blur();
    await user.keyboard("y");
    expect(document.activeElement).toBe(field());
  });

  it("attaches a pasted picture and inserts no text; pasted text keeps its lines and turns tabs into blanks", async () => {
    show(channel("7", "Geral"));
    await waitFor(() => expect(document.activeElement).toBe(field()));
    const picture = file("captura.png", 2_000, "image/png");
    fireEvent.paste(field(), { clipboardData: { files: [picture], getData: () => "" } });
    expect(document.querySelectorAll("[data-slot='composer-attachment']")).toHaveLength(1);
    expect(field().textContent).toBe("");
    fireEvent.paste(field(), { clipboardData: { files: [], getData: (type: string) => (type === "text/plain" ? "a\tb" : "") } });
    expect(field().textContent).toBe("a    b");
  });

  it("appends a chosen emoji to the end of the text and keeps the chips", async () => {
    const user = userEvent.setup();
    show(channel("7", "Geral"));
    await user.click(field());
    await user.keyboard("oi @Mari");
    fireEvent.mouseDown(await screen.findByRole("option", { name: /Mariana Membro/ }));
    await user.click(screen.getByRole("button", { name: "Emoji" }));
    await user.click(await screen.findByRole("button", { name: "Thumbs Up" }));
    await waitFor(() => expect(screen.queryByRole("button", { name: "Thumbs Up" })).toBeNull());
    expect(field().textContent).toBe("oi @Mariana Membro 👍");
    expect(field().querySelectorAll("[data-mention-id='3']")).toHaveLength(1);
  });

  it("answers a message: the banner names the author and the reply goes with the message", async () => {
    const user = userEvent.setup();
    show(channel("7", "Geral"));
    const target = { id: "55", content: { text: "x".repeat(130), medias: [] }, author: { id: 2, name: "Marcos Gerente" }, reactions: {} } as never;
    act(() => replyInComposer("7", target));
    expect(screen.getByText(/Respondendo a/).textContent).toBe("Respondendo a Marcos Gerente");
    expect(screen.getByText(`${"x".repeat(120)}…`)).toBeTruthy();
    await user.keyboard("certo{Enter}");
    await waitFor(() => expect(service.sendMessage).toHaveBeenCalledTimes(1));
    expect(service.sendMessage.mock.calls[0]![0].body.parent_id).toBe("55");
    expect(screen.queryByText(/Respondendo a/)).toBeNull();
  });

  it("shows a preview chip per address and hides only the one removed", async () => {
    const user = userEvent.setup();
    show(channel("7", "Geral"));
    await user.click(field());
    await user.keyboard("veja https://a.example/x e https://b.example/y");
    await waitFor(() => expect(document.querySelectorAll("[data-slot='composer-link-preview']")).toHaveLength(2));
    await user.click(screen.getAllByRole("button", { name: "Remover preview" })[0]!);
    expect([...document.querySelectorAll<HTMLElement>("[data-slot='composer-link-preview']")].map((chip) => chip.dataset.url)).toEqual(["https://b.example/y"]);
  });

  it("shows each person's presence from their own direct chat, by user id, when two share a name", async () => {
    const user = userEvent.setup();
    const twins = { ...channel("7", "Geral"), participants: [participant(1, "Olga Dona"), participant(5, "Ana Souza"), participant(6, "Ana Souza")] } as ChatDetail;
    const chats = {
      "20": { id: "20", kind: "direct", name: "Ana Souza", contact_user_id: 6, status: "online" },
      "21": { id: "21", kind: "direct", name: "Ana Souza", contact_user_id: 5, status: "absent" },
    } as unknown as ChatContextValue["chats"];
    show(twins, chats);
    await user.click(field());
    await user.keyboard("@Ana");
    const rows = await screen.findAllByRole("option");
    expect(rows.map((row) => row.querySelector("[data-presence]")?.getAttribute("data-presence"))).toEqual(["absent", "online"]);
  });

  it("attaches the chosen GIF as a file of the message", async () => {
    const user = userEvent.setup();
    show(channel("5", "Geral"));
    await user.click(screen.getByRole("button", { name: "GIF" }));
    await user.click(screen.getByRole("button", { name: "Um GIF" }));
    expect(await screen.findByRole("button", { name: "gif-7.gif" })).toBeTruthy();
  });

  it("hands its text, files and reply to the scheduling dialog, and clears the draft once scheduled", async () => {
    const user = userEvent.setup();
    const seen: ScheduleDialogProps[] = [];
    const Dialog = (props: ScheduleDialogProps) => {
      seen.push(props);
      return <button onClick={props.onScheduled}>agendado</button>;
    };
    const undo = registerScheduleDialog({ Dialog, Notice: () => <p>aviso</p> });
    try {
      show(channel("5", "Geral"));
      expect(screen.getByText("aviso")).toBeTruthy();
      await user.click(field());
      await user.keyboard("lembrete");
      await user.click(screen.getByRole("button", { name: "Agendar mensagem" }));
      const props = seen.at(-1)!;
      expect(props.text).toBe("lembrete");
      expect(props.contentFor("outro texto")).toMatchObject({ text: "outro texto" });
      expect(props.contentFor("1. \n")).toBeNull();
      await user.click(screen.getByRole("button", { name: "agendado" }));
      await waitFor(() => expect(field().textContent).toBe(""));
    } finally {
      undo();
    }
  });
});
