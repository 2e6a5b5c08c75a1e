import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { AuthContext, authValueFor, type User } from "../../auth";
import { BROADCAST_CANDIDATE, type MentionCandidate, type MentionEntry } from "./candidates";
import { MentionTextarea } from "./MentionTextarea";

const NOBODY = vi.hoisted(() => [] as never[]);
vi.mock("../../editor", async (original) => ({ ...(await original<object>()), useMentionableUsers: () => NOBODY }));

const person = (id: number, name: string): MentionCandidate => ({ id, uuid: "", name, email: "", photo: null, icon: { color: "", letter: name[0]! } });
const PEOPLE = [BROADCAST_CANDIDATE, person(2, "Marcos Gerente"), person(3, "Mariana Membro")];

function show(props: { value: string; usersOverride?: MentionCandidate[]; onMentionsChange?: (entries: MentionEntry[]) => void }) {
  const client = new QueryClient();
  const view = (next: typeof props) => (
    <QueryClientProvider client={client}>
      <AuthContext.Provider value={authValueFor({ id: 1, name: "Olga Dona" } as User)}>
        <MentionTextarea value={next.value} onChange={() => undefined} onMentionsChange={next.onMentionsChange} usersOverride={next.usersOverride} highlightRawMarkdown placeholder="Enviar" />
      </AuthContext.Provider>
    </QueryClientProvider>
  );
  const result = render(view(props));
  return { rerender: (next: typeof props) => result.rerender(view(next)) };
}

const field = () => screen.getByRole("textbox");
function caretAtEnd() {
  const range = document.createRange();
  range.selectNodeContents(field());
  range.collapse(false);
  document.getSelection()!.removeAllRanges();
  document.getSelection()!.addRange(range);
}

describe("mention text field", () => {
  it("turns @names of a draft into chips once the people arrive, while not focused", () => {
    const view = show({ value: "oi @Mariana Membro e @Todos" });
    expect(field().querySelector("[data-mention-id]")).toBeNull();
    view.rerender({ value: "oi @Mariana Membro e @Todos", usersOverride: PEOPLE });
    expect([...field().querySelectorAll("[data-mention-id]")].map((chip) => chip.getAttribute("data-mention-id"))).toEqual(["3", "all"]);
  });

  it("reports one entry per person, and a removed chip makes the person available again", async () => {
    const user = userEvent.setup();
    const onMentionsChange = vi.fn();
    show({ value: "@Mariana Membro @Mariana Membro ", usersOverride: PEOPLE, onMentionsChange });
    await user.click(field());
    caretAtEnd();
    await user.keyboard("@Mari");
    expect(screen.queryByRole("option")).toBeNull();
    expect(onMentionsChange.mock.lastCall![0].map((entry: MentionEntry) => entry.user_id)).toEqual([3]);

    for (const chip of field().querySelectorAll("[data-mention-id]")) chip.remove();
    fireEvent.input(field());
    expect(onMentionsChange.mock.lastCall![0]).toEqual([]);
    await user.keyboard("a");
    expect((await screen.findByRole("option")).textContent).toContain("Mariana Membro");
  });

  it("a bare @ offers Todos first; Escape closes the list and an accented letter ends the query", async () => {
    const user = userEvent.setup();
    show({ value: "", usersOverride: PEOPLE });
    await user.click(field());
    await user.keyboard("@");
    expect((await screen.findAllByRole("option")).map((row) => row.textContent?.includes("Todos"))).toEqual([true, false, false]);
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("option")).toBeNull();
    await user.keyboard(" @Marí");
    expect(screen.queryByRole("option")).toBeNull();
  });

  it("Arrow keys move the selection cyclically and Enter inserts the chip followed by a blank", async () => {
    const user = userEvent.setup();
    show({ value: "", usersOverride: PEOPLE });
    await user.click(field());
    await user.keyboard("@Mar{ArrowUp}{Enter}x");
    expect(field().textContent).toBe("@Mariana Membro x");
  });

  it("replaces the browser's menu over highlighted markdown with Remover formatação", async () => {
    show({ value: "um *negrito* aqui" });
    const highlight = field().querySelector("[data-md-mark]")!;
    expect(highlight.textContent).toBe("*negrito*");
    fireEvent.contextMenu(highlight);
    fireEvent.click(screen.getByRole("menuitem", { name: "Remover formatação" }));
    expect(field().querySelector("[data-md-mark]")).toBeNull();
    expect(field().textContent).toContain("negrito");
  });
});
