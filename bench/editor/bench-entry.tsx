// Runs inside Chromium: the card-description editor over a 2,000-block document.
// the product's styles, so layout and style work per keystroke are the real ones
import "./bench.css";
import { createRoot } from "react-dom/client";
import { RichTextEditor, serializeRichText, type RichTextElement } from "../../page/editor";

const words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor".split(" ");
const sentence = (i: number) => Array.from({ length: 12 }, (_, k) => words[(i + k) % words.length]).join(" ");

/** A long, varied document: headings, paragraphs with marks, bulleted and numbered items, quotes. */
function documentOf(blocks: number): RichTextElement[] {
  return Array.from({ length: blocks }, (_, i): RichTextElement => {
    const id = `b${String(i).padStart(9, "0")}`;
    const kind = i % 10;
    if (kind === 0) return { type: "h2", id, children: [{ text: `Seção ${i / 10 + 1}` }] };
    if (kind <= 3) return { type: "p", id, indent: 1, listStyleType: kind === 3 ? "decimal" : "disc", children: [{ text: sentence(i) }] };
    if (kind === 9) return { type: "blockquote", id, children: [{ text: sentence(i), italic: true }] };
    return { type: "p", id, children: [{ text: sentence(i) + " " }, { text: "negrito", bold: true }, { text: " " + sentence(i + 3) }] };
  });
}

const state = { changes: 0, lastText: "", serialiseMs: [] as number[], keystrokeMs: [] as number[] };

/** Mounts the editor with the document; resolves once it is on screen. */
export async function mount(blocks: number): Promise<number> {
  const stored = serializeRichText(documentOf(blocks));
  const host = document.createElement("div");
  host.style.height = "800px";
  document.body.append(host);
  createRoot(host).render(
    <RichTextEditor
      value={stored}
      aria-label="Descrição"
      placeholder="Escreva"
      // the card description serialises the document on every change, as here
      onChange={(text) => {
        state.changes++;
        state.lastText = text;
      }}
    />,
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
