import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import type { PlateEditor } from "platejs/react";
import "@testing-library/jest-dom/vitest";
import { afterEach, describe, expect, it, vi } from "vitest";
import { hasRichText, serializeRichText, type RichTextElement } from "./rich-text";
import { RichTextEditor, sameEditorProps, type RichTextEditorProps } from "./RichTextEditor";
import { RichTextView } from "./RichTextView";

const DESCRIPTION_PLACEHOLDER = 'Escreva ou pressione "/" para usar comandos';

function renderEditor(value: string | null) {
  const saved: string[] = [];
  let editor: PlateEditor | undefined;
  // the people menu reads the environment's people through the page's query client
  const view = render(
    <QueryClientProvider client={new QueryClient()}>
      <RichTextEditor value={value} placeholder={DESCRIPTION_PLACEHOLDER} aria-label="Descrição" onChange={(text) => saved.push(text)} onEditor={(e) => (editor = e)} />
    </QueryClientProvider>,
  );
  return {
    view,
    saved,
    content: () => screen.getByRole("textbox", { name: "Descrição" }),
    editor: () => editor!,
    last: () => JSON.parse(saved.at(-1)!) as RichTextElement[],
  };
}

// jsdom delivers no beforeinput to the editable area, so keystrokes go in
// where the browser's would land: the editor's own text and break input.
async function typeInto(editor: PlateEditor, keys: string) {
  await act(async () => {
    if (!editor.selection) editor.tf.select(editor.api.end([])!);
    for (const key of keys) {
      if (key === "\n") editor.tf.insertBreak();
      else editor.tf.insertText(key);
    }
  });
}

async function pasteText(editor: PlateEditor, text: string) {
  await act(async () => {
    editor.tf.select(editor.api.end([])!);
    editor.tf.insertData({ getData: (type: string) => (type === "text/plain" ? text : ""), types: ["text/plain"], files: [] } as unknown as DataTransfer);
  });
}

describe("RichTextEditor", () => {
  it("after its host re-renders with new handlers tells the newest one", async () => {
    const told: string[] = [];
    let editor: PlateEditor | undefined;
    const setEditor = (e: PlateEditor) => (editor = e);
    const host = (round: number) => <RichTextEditor value="" aria-label="Descrição" context={{ type: "note", id: 7 }} onChange={(text) => told.push(`${round}:${JSON.parse(text)[0].children[0].text}`)} onEditor={setEditor} />;
    const view = render(host(1));
    await waitFor(() => expect(editor).toBeDefined());
    view.rerender(host(2));
    await typeInto(editor!, "a");
    expect(told.at(-1)).toBe("2:a");
  });

  it.each([
    { change: "a new change handler", after: { onChange: () => undefined }, same: true },
    { change: "an equal record", after: { context: { type: "note" as const, id: 7 } }, same: true },
    { change: "another record", after: { context: { type: "note" as const, id: 8 } }, same: false },
    { change: "the record's upload handler", after: { context: { type: "note" as const, id: 7, onUploadingChange: () => undefined } }, same: false },
    { change: "read-only", after: { readOnly: true }, same: false },
    { change: "a new editor handler", after: { onEditor: () => undefined }, same: false },
  ])("counts $change as the same props: $same", ({ after, same }) => {
    const before: RichTextEditorProps = { value: "", context: { type: "note", id: 7 }, onChange: () => undefined };
    expect(sameEditorProps(before, { ...before, ...after })).toBe(same);
  });

  it("shows the host's placeholder on an empty document", () => {
    const { content } = renderEditor("");
    expect(content()).toHaveAttribute("aria-placeholder", DESCRIPTION_PLACEHOLDER);
  });

  it("types a heading, a list and bold text, and the stored text loads back as the same document", async () => {
    const { editor, last, saved } = renderEditor(null);
    await typeInto(editor(), "# Título\n- primeiro\nsegundo\n\n**forte** fim");
    const document = last();
    expect(document[0]).toMatchObject({ type: "h1", children: [{ text: "Título" }] });
    expect(document.slice(1, 3)).toMatchObject([
      { type: "p", listStyleType: "disc", indent: 1, children: [{ text: "primeiro" }] },
      { type: "p", listStyleType: "disc", indent: 1, children: [{ text: "segundo" }] },
    ]);
    const leaves = document[3]!.children;
    expect(leaves).toEqual(expect.arrayContaining([expect.objectContaining({ text: "forte", bold: true })]));
    expect(document.every((block) => typeof block.id === "string" && block.id.length === 10)).toBe(true);

    const stored = saved.at(-1)!;
    const { editor: reloaded, view } = renderEditor(stored);
    expect(serializeRichText(reloaded().children)).toBe(stored);
    view.unmount();
  });

  it("clearing everything leaves a document without content", async () => {
    const { editor, last } = renderEditor(JSON.stringify([{ type: "p", id: "aaaaaaaaaa", children: [{ text: "apagar" }] }]));
    await act(async () => {
      editor().tf.select([]);
      editor().tf.deleteFragment();
    });
    expect(hasRichText(serializeRichText(last()))).toBe(false);
  });

  it("shows an older plain-text description as one paragraph", () => {
    const { content } = renderEditor("Descrição antiga\nsegunda linha");
    const paragraphs = content().querySelectorAll("[data-slate-node='element']");
    expect(paragraphs).toHaveLength(1);
    expect(paragraphs[0]!.textContent).toBe("Descrição antiga\nsegunda linha");
  });

  describe("a key pressed in a suggestion box as soon as it opens", () => {
    // the box's caret is read as the key comes, not from a state its events set a moment later
    afterEach(() => vi.useRealTimers());
    it.each([
      { key: "Backspace", keyCode: 8, text: "Com ", why: "takes the trigger away" },
      { key: "Escape", keyCode: 27, text: "Com @", why: "gives the trigger back as text" },
      { key: "ArrowLeft", keyCode: 37, text: "Com @", why: "leaves the box before the trigger" },
    ])("$key $why", async ({ key, keyCode, text }) => {
      const { editor, content } = renderEditor(null);
      vi.useFakeTimers({ toFake: ["setTimeout"] });
      await typeInto(editor(), "Com @");
      const box = screen.getByRole("combobox");
      await act(async () => {
        fireEvent.keyDown(box, { key, keyCode });
      });
      expect(screen.queryByRole("combobox")).toBeNull();
      expect(content().textContent).toBe(text);
    });
  });

  it("turns a pasted Markdown table into a table", async () => {
    const { editor, content } = renderEditor(null);
    await pasteText(editor(), "| Nome | Idade |\n| --- | --- |\n| Ana | 30 |");
    await waitFor(() => expect(content().querySelector("table")).not.toBeNull());
    const cells = [...content().querySelectorAll("th, td")].map((cell) => cell.textContent);
    expect(cells).toEqual(["Nome", "Idade", "Ana", "30"]);
  });
});

describe("RichTextView", () => {
  it("renders a stored document read-only with numbered list items", () => {
    const stored = JSON.stringify([
      { type: "h2", children: [{ text: "Passos" }] },
      { type: "p", indent: 1, listStyleType: "decimal", children: [{ text: "um" }] },
      { type: "p", indent: 1, listStyleType: "decimal", listStart: 2, children: [{ text: "dois" }] },
    ]);
    const { container } = render(<RichTextView value={stored} />);
    expect(container.querySelector("h2")).toHaveTextContent("Passos");
    expect([...container.querySelectorAll("ol")].map((list) => list.getAttribute("start"))).toEqual(["1", "2"]);
    expect(container.querySelector("[contenteditable='true']")).toBeNull();
  });
});

describe("toggles in the editor", () => {
  it("hide the indented blocks after them until opened; the next unindented block always shows", async () => {
    const stored = JSON.stringify([
      { type: "toggle", id: "toggle0001", children: [{ text: "Detalhes" }] },
      { type: "p", id: "inside0001", indent: 1, children: [{ text: "escondido" }] },
      { type: "p", id: "outside001", children: [{ text: "sempre visível" }] },
    ]);
    const { content } = renderEditor(stored);
    const hiddenTexts = () => [...content().querySelectorAll("[data-slot='toggle-hidden']")].map((node) => node.textContent);
    expect(hiddenTexts()).toEqual(["escondido"]);
    await act(async () => screen.getByRole("button", { name: "Alternar" }).click());
    expect(hiddenTexts()).toEqual([]);
    expect(screen.getByRole("button", { name: "Alternar" })).toHaveAttribute("aria-expanded", "true");
  });

  it("hide what a block turned into a toggle holds, and keep the caret out of hidden blocks until it opens", async () => {
    const stored = JSON.stringify([
      { type: "p", id: "first00001", children: [{ text: "Resumo" }] },
      { type: "p", id: "inside0001", indent: 1, children: [{ text: "escondido" }] },
    ]);
    const { content, editor } = renderEditor(stored);
    const hiddenTexts = () => [...content().querySelectorAll("[data-slot='toggle-hidden']")].map((node) => node.textContent);
    const inside = () => editor().children[1]!;
    expect(hiddenTexts()).toEqual([]);
    await act(async () => editor().tf.setNodes({ type: "toggle" }, { at: [0] }));
    expect(hiddenTexts()).toEqual(["escondido"]);
    expect(editor().api.isSelectable(inside())).toBe(false);
    await act(async () => screen.getByRole("button", { name: "Alternar" }).click());
    expect(hiddenTexts()).toEqual([]);
    expect(editor().api.isSelectable(inside())).toBe(true);
  });
});
