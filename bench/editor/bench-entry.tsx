// Runs inside Chromium: the card-description editor over a 2,000-block document.
// the product's styles, so layout and style work per keystroke are the real ones
import "./bench.css";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { createRoot } from "react-dom/client";
import type { ReactNode } from "react";
import { RichTextEditor, serializeRichText, type RichTextElement } from "../../page/editor";
import { planPreviews, previewAddresses } from "../../page/editor/kit/links/preview-planner";

const words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor".split(" ");
const sentence = (i: number) => Array.from({ length: 12 }, (_, k) => words[(i + k) % words.length]).join(" ");

const PIXEL = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";
const text = (value: string) => ({ text: value });

/**
 * One block of each kind the editor holds, in turn: headings, paragraphs with
 * marks, links, mentions and dates, list items, quotes, code, tables,
 * callouts, toggles, columns, equations, tables of contents, dividers, link
 * previews and pictures (only when `images` still allows one).
 */
function blockOf(i: number, images: { left: number }): RichTextElement {
  const id = `b${String(i).padStart(9, "0")}`;
  switch (i % 20) {
    case 0:
      return { type: "h2", id, children: [text(`Seção ${i / 20 + 1}`)] };
    case 1:
    case 2:
      return { type: "p", id, indent: 1, listStyleType: i % 20 === 1 ? "disc" : "decimal", children: [text(sentence(i))] };
    case 3:
      return { type: "p", id, indent: 1, listStyleType: "todo", checked: i % 2 === 0, children: [text(sentence(i))] };
    case 4:
      return { type: "blockquote", id, children: [{ type: "p", children: [{ text: sentence(i), italic: true }] }] };
    case 5:
      return { type: "code_block", id, lang: "typescript", children: [0, 1, 2].map((line) => ({ type: "code_line", children: [text(`const valor${line} = soma(${i}, ${line}); // ${words[line]}`)] })) };
    case 6:
      return { type: "table", id, children: [0, 1].map((row) => ({ type: "tr", children: [0, 1].map((cell) => ({ type: "td", children: [{ type: "p", children: [text(`célula ${row}.${cell}`)] }] })) })) };
    case 7:
      return { type: "callout", id, icon: "💡", children: [text(sentence(i))] };
    case 8:
      return { type: "toggle", id, children: [text(sentence(i))] };
    case 9:
      return { type: "column_group", id, children: ["50%", "50%"].map((width) => ({ type: "column", width, children: [{ type: "p", children: [text(sentence(i))] }] })) };
    case 10:
      return { type: "equation", id, texExpression: `\\frac{${i}}{2} + x^2`, children: [text("")] };
    case 11:
      return i % 200 === 11 ? { type: "toc", id, children: [text("")] } : { type: "hr", id, children: [text("")] };
    case 12:
      return { type: "link-preview", id, url: `https://example.com/${i}`, title: "Exemplo", description: sentence(i), siteName: "Example", children: [text("")] };
    case 13:
      if (images.left > 0) {
        images.left--;
        return { type: "img", id, url: PIXEL, width: 120, caption: [text(`figura ${i}`)], children: [text("")] };
      }
      return { type: "p", id, children: [text(sentence(i))] };
    case 14:
      return {
        type: "p",
        id,
        children: [text("com "), { type: "a", url: "user:2", id: `m${i}`, children: [text("Mariana Membro")] }, text(" e "), { type: "a", url: `https://example.com/${i}`, children: [text("um link")] }, text(" em "), { type: "date", date: "Mon Dec 01 2025", children: [text("")] }, text(" ")],
      };
    default:
      return { type: "p", id, children: [text(sentence(i) + " "), { text: "negrito", bold: true }, text(" " + sentence(i + 3))] };
  }
}

/** A long document of every kind, with at most `images` pictures. */
export function documentOf(blocks: number, images = blocks): RichTextElement[] {
  const left = { left: images };
  return Array.from({ length: blocks }, (_, i) => blockOf(i, left));
}

// mentions look their people up, as in the page; nothing answers here, so the lists stay empty
const queries = new QueryClient({ defaultOptions: { queries: { retry: false, enabled: false } } });
const withQueries = (children: ReactNode) => <QueryClientProvider client={queries}>{children}</QueryClientProvider>;

const state = { changes: 0, lastText: "", serialiseMs: [] as number[], keystrokeMs: [] as number[] };

/** Mounts the editor with the document; resolves once it is on screen. */
export async function mount(blocks: number, images?: number): Promise<number> {
  const stored = serializeRichText(documentOf(blocks, images));
  const host = document.createElement("div");
  host.style.height = "800px";
  document.body.append(host);
  createRoot(host).render(
    withQueries(<RichTextEditor
      value={stored}
      aria-label="Descrição"
      placeholder="Escreva"
      // the card description serialises the document on every change, as here
      onChange={(text) => {
        state.changes++;
        state.lastText = text;
      }}
    />),
  );
  while (!document.querySelector("[data-slate-editor='true']")) await new Promise((resolve) => setTimeout(resolve, 10));
  return document.querySelectorAll("[data-slate-editor='true'] [data-slate-node='element']").length;
}

/** Puts the caret at the end of the text of block `index`, the way a click would. */
export function placeCaret(index: number) {
  const block = document.querySelectorAll("[data-slate-editor='true'] [data-slate-node='element']")[index]!;
  const leaves = block.querySelectorAll("[data-slate-string='true']");
  const leaf = leaves[leaves.length - 1]!.firstChild!;
  (document.querySelector("[data-slate-editor='true']") as HTMLElement).focus();
  const range = document.createRange();
  range.setStart(leaf, leaf.textContent!.length);
  range.collapse(true);
  const selection = window.getSelection()!;
  selection.removeAllRanges();
  selection.addRange(range);
}

// A keystroke's main-thread work: from its keydown to the end of the task that
// handled it (handlers, the editor's update, React's render and the
// serialisation), plus the style and layout it leaves behind.
let pending: number | null = null;
const channel = new MessageChannel();
channel.port1.onmessage = () => {
  void document.body.offsetHeight;
  if (pending !== null) state.keystrokeMs.push(performance.now() - pending);
  pending = null;
};
window.addEventListener(
  "keydown",
  () => {
    pending = performance.now();
    channel.port2.postMessage(null);
  },
  { capture: true },
);

export function startMeasuring() {
  state.keystrokeMs = [];
  state.changes = 0;
}

export function results() {
  return { keystrokeMs: state.keystrokeMs, changes: state.changes, lastText: state.lastText };
}

/** The serialisation alone, timed over the current document text: median of `rounds`. */
export function serialiseCost(rounds: number): number {
  const document = JSON.parse(state.lastText) as RichTextElement[];
  const times: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const t0 = performance.now();
    serializeRichText(document);
    times.push(performance.now() - t0);
  }
  return times.sort((a, b) => a - b)[Math.floor(rounds / 2)]!;
}

/** The preview planner over the current document, as each change runs it: median of `rounds`. */
export function plannerCost(rounds: number): number {
  const document = JSON.parse(state.lastText) as RichTextElement[];
  const times: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const previewed = previewAddresses(document);
    const t0 = performance.now();
    planPreviews(document, previewed);
    times.push(performance.now() - t0);
  }
  return times.sort((a, b) => a - b)[Math.floor(rounds / 2)]!;
}

/**
 * Opening a stored note: from handing the text to the editor to the first
 * frame drawn with all its blocks and pictures in the page. Median of `rounds`
 * fresh mounts (each unmounted after).
 */
export async function openCost(blocks: number, images: number, rounds: number): Promise<{ medianMs: number; rendered: number; pictures: number }> {
  const stored = serializeRichText(documentOf(blocks, images));
  const times: number[] = [];
  let rendered = 0;
  let pictures = 0;
  for (let round = 0; round < rounds; round++) {
    const host = document.createElement("div");
    host.style.height = "800px";
    document.body.append(host);
    const root = createRoot(host);
    const t0 = performance.now();
    root.render(withQueries(<RichTextEditor value={stored} aria-label="Nota" placeholder="Escreva" variant="fullWidth" linkPreviews tableOfContents />));
    // as many elements as the document has top-level blocks (nested ones count too); a closed toggle's blocks may be left undrawn
    while (host.querySelectorAll("[data-slate-node='element']").length < blocks) await new Promise((resolve) => setTimeout(resolve, 0));
    await new Promise((resolve) => requestAnimationFrame(() => resolve(null)));
    times.push(performance.now() - t0);
    rendered = host.querySelectorAll("[data-slate-node='element']").length;
    pictures = host.querySelectorAll("img[src^='data:image']").length;
    root.unmount();
    host.remove();
  }
  return { medianMs: times.sort((a, b) => a - b)[Math.floor(rounds / 2)]!, rendered, pictures };
}
