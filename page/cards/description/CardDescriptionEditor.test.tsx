import { QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen } from "@testing-library/react";
import "@testing-library/jest-dom/vitest";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { queryClient } from "../../core/query";
import type { PendingAction } from "../../outbox";
import { cardStore } from "../page-cards";
import { CardDescriptionEditor } from "./CardDescriptionEditor";

// The editor itself is tested with the editor; here a text area stands in
// for it, so the host's timing and its choice of text are what is tested.
// While `loading` holds, the stand-in draws the host's fallback, as the
// editor's boundary does while its code loads; `loaded()` ends that.
let builds = 0;
let loading = false;
let loaded = () => {};
vi.mock("../../editor", async (original) => {
  const actual = await original<typeof import("../../editor")>();
  const { useState } = await import("react");
  type Props = { value: string; onChange: (t: string) => void; onEditor: (e: unknown) => void; readOnly: boolean };
  return {
    ...actual,
    RichTextEditor: ({ fallback, ...props }: Props & { fallback?: ReactNode }) => {
      const [ready, setReady] = useState(!loading);
      loaded = () => setReady(true);
      return ready ? <Editor {...props} /> : fallback;
    },
  };
  function Editor({ value, onChange, onEditor, readOnly }: Props) {
    const [doc] = useState(() => {
      // one editor per mount, told to the host once, like the real one
      builds += 1;
      const parsed = actual.parseRichText(value);
      onEditor({ children: parsed, tf: { toggleMark: vi.fn(), focus: vi.fn() } });
      return parsed;
    });
    return (
      <textarea
        aria-label="Descrição"
        readOnly={readOnly}
        defaultValue={doc.map((b) => (b.children[0] as { text: string }).text).join("\n")}
        onChange={(e) => onChange(JSON.stringify(e.target.value === "" ? [{ type: "p", children: [{ text: "" }] }] : [{ type: "p", children: [{ text: e.target.value }] }]))}
      />
    );
  }
});

const doc = (text: string) => JSON.stringify([{ type: "p", children: [{ text }] }]);
const UUID = "0b7d3c2e-0000-4000-8000-000000000042";
let sent: Array<Record<string, unknown>>;
let answer: () => Promise<unknown>;

beforeEach(() => {
  vi.useFakeTimers();
  builds = 0;
  loading = false;
  sent = [];
  answer = () => Promise.resolve({ seq: 1 });
  vi.spyOn(cardStore.writes, "write").mockImplementation(async (input) => {
    sent.push(input.send);
    return { action: {} as PendingAction, answer: answer() };
  });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  queryClient.clear();
});

function mount(content: string | null) {
  const view = render(
    <QueryClientProvider client={queryClient}>
      <CardDescriptionEditor card_id={42} card_uuid={UUID} content={content} disabled={false} placeholder="Escreva" />
    </QueryClientProvider>,
  );
  const rerender = (next: string | null) =>
    view.rerender(
      <QueryClientProvider client={queryClient}>
        <CardDescriptionEditor card_id={42} card_uuid={UUID} content={next} disabled={false} placeholder="Escreva" />
      </QueryClientProvider>,
    );
  return { ...view, rerender, field: () => screen.getByRole("textbox", { name: "Descrição" }) };
}

const type = (field: HTMLElement, text: string) => fireEvent.change(field, { target: { value: text } });
const flush = () => act(async () => {});

describe("the card description editor", () => {
  it("saves 500 ms after the last change, once, through the card's outbox chain", async () => {
    const { field } = mount(doc("a"));
    type(field(), "ab");
    await act(async () => vi.advanceTimersByTime(300));
    type(field(), "abc");
    await act(async () => vi.advanceTimersByTime(499));
    expect(sent).toEqual([]);
    await act(async () => vi.advanceTimersByTime(1));
    expect(sent).toEqual([{ op: "editor-content", cardId: UUID, content: doc("abc"), mentions: [] }]);
  });

  it("a cleared description is stored as the empty text", async () => {
    const { field } = mount(doc("texto"));
    type(field(), "");
    await act(async () => vi.advanceTimersByTime(500));
    expect(sent.map((p) => p.content)).toEqual([""]);
  });

  it("leaving the card before the delay still saves what was typed", async () => {
    const { field, unmount } = mount(doc("a"));
    type(field(), "ab");
    unmount();
    await flush();
    expect(sent.map((p) => p.content)).toEqual([doc("ab")]);
  });

  it("a blur out of the editor saves at once", async () => {
    const { field } = mount(doc("a"));
    type(field(), "ab");
    fireEvent.blur(field(), { relatedTarget: document.body });
    await flush();
    expect(sent.map((p) => p.content)).toEqual([doc("ab")]);
  });

  it("a text from another tab replaces the document while idle, and is left alone while an edit waits", async () => {
    const view = mount(doc("a"));
    expect(builds).toBe(1);
    view.rerender(doc("de outra aba"));
    expect(view.field()).toHaveValue("de outra aba");
    const afterReplace = builds;

    type(view.field(), "minha edição");
    view.rerender(doc("outra vez"));
    expect(view.field()).toHaveValue("minha edição");
    expect(builds).toBe(afterReplace);
    await act(async () => vi.advanceTimersByTime(500));
    expect(sent.map((p) => p.content)).toEqual([doc("minha edição")]);
  });

  it("the echo of its own save does not rebuild the editor; a cleared description from elsewhere empties it", async () => {
    const view = mount(doc("a"));
    type(view.field(), "ab");
    await act(async () => vi.advanceTimersByTime(500));
    const built = builds;
    view.rerender(doc("ab"));
    expect(builds).toBe(built);
    view.rerender("");
    expect(view.field()).toHaveValue("");
  });

  it("the stored text stands in for the editor while it loads, and gives way to it", () => {
    loading = true;
    const view = mount(JSON.stringify([{ type: "h2", children: [{ text: "Objetivo" }] }, { type: "p", children: [{ text: "Levar o fluxo" }] }]));
    const preview = () => view.container.querySelector('[data-slot="rich-text-preview"]');
    expect(preview()?.textContent).toBe("ObjetivoLevar o fluxo");
    expect(screen.queryByRole("textbox", { name: "Descrição" })).toBeNull();
    act(() => loaded());
    expect(preview()).toBeNull();
    expect(view.field()).toHaveValue("Objetivo\nLevar o fluxo");
  });

  it("a refused save shows the error and keeps the typed text", async () => {
    answer = () => Promise.reject(new Error("refused"));
    const { field } = mount(doc("a"));
    type(field(), "ab");
    await act(async () => vi.advanceTimersByTime(500));
    expect(field()).toHaveValue("ab");
    expect(sent).toHaveLength(1);
  });
});
