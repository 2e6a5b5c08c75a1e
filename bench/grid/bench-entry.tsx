// Runs inside Chromium: the data grid over generated rows of mixed variants.
import "./bench.css";
import type { ColumnDef } from "@tanstack/react-table";
import { useState } from "react";
import { createRoot, type Root } from "react-dom/client";
import { flushSync } from "react-dom";
import { DataGrid, useDataGrid, type DataGridApi } from "../../page/grid";
import type { GridCellVariant } from "../../page/grid/data-grid/model/grid-types";

type Row = Record<string, unknown> & { id: string };
const VARIANTS: GridCellVariant[] = ["short-text", "number", "checkbox", "select", "date", "url", "long-text", "multi-select"];
const OPTIONS = ["alpha", "beta", "gamma", "delta"].map((v) => ({ value: v, label: v }));

function valueFor(variant: GridCellVariant, r: number, c: number): unknown {
  switch (variant) {
    case "number":
      return (r * 7 + c) % 1000;
    case "checkbox":
      return (r + c) % 2 === 0;
    case "select":
      return OPTIONS[(r + c) % 4]!.value;
    case "multi-select":
      return [OPTIONS[r % 4]!.value, OPTIONS[(r + 1) % 4]!.value];
    case "date":
      return `2024-${String((r % 12) + 1).padStart(2, "0")}-${String((r % 28) + 1).padStart(2, "0")}`;
    case "url":
      return `https://example.com/${r}`;
    default:
      return `row ${r} col ${c}`;
  }
}

let previous: Root | null = null;
const state = { changes: 0, renders: 0, grid: null as DataGridApi<Row> | null };

function BenchGrid({ rows, columns }: { rows: Row[]; columns: ColumnDef<Row, unknown>[] }) {
  const [data, setData] = useState(rows);
  const grid = useDataGrid<Row>({
    data,
    columns,
    getRowId: (row) => row.id,
    enableSearch: true,
    enablePaste: true,
    onDataChange: (next) => {
      state.changes++;
      setData(next);
    },
  });
  state.grid = grid;
  return <DataGrid grid={grid} height={760} shortcuts={false} />;
}

export async function mount(rowCount: number, columnCount: number): Promise<number> {
  const columns: ColumnDef<Row, unknown>[] = Array.from({ length: columnCount }, (_, c) => {
    const variant = VARIANTS[c % VARIANTS.length]!;
    return { id: `c${c}`, accessorKey: `c${c}`, header: `C${c}`, size: 140, meta: { label: `C${c}`, cell: { variant, options: OPTIONS } } };
  });
  const rows: Row[] = Array.from({ length: rowCount }, (_, r) => {
    const row: Row = { id: String(r) };
    for (let c = 0; c < columnCount; c++) row[`c${c}`] = valueFor(VARIANTS[c % VARIANTS.length]!, r, c);
    return row;
  });
  previous?.unmount();
  document.body.replaceChildren();
  const host = document.createElement("div");
  document.body.append(host);
  const start = performance.now();
  const root = createRoot(host);
  previous = root;
  flushSync(() => root.render(<BenchGrid rows={rows} columns={columns} />));
  while (!document.querySelector('[data-slot="grid-row"]')) await new Promise((resolve) => setTimeout(resolve, 5));
  return performance.now() - start;
}

const grid = () => state.grid!;
const body = () => document.querySelector<HTMLElement>('[data-slot="grid"]')!;
const frame = () => new Promise<number>((resolve) => requestAnimationFrame((t) => resolve(t)));

/** The time between `count` frames of the page at rest: what the display gives a page that keeps up. */
export async function idleFrames(count: number): Promise<number[]> {
  await frame();
  const times: number[] = [];
  let last = await frame();
  for (let i = 0; i < count; i++) {
    const now = await frame();
    times.push(now - last);
    last = now;
  }
  return times;
}

/** Scrolls the grid by `step` pixels a frame for `frames` frames; answers the frame times and long tasks. */
export async function scroll(frames: number, step: number): Promise<{ frames: number[]; longTasks: number[] }> {
  const longTasks: number[] = [];
  const observer = new PerformanceObserver((list) => list.getEntries().forEach((e) => longTasks.push(e.duration)));
  // the frame that draws the grid just mounted is the first render's, not the scroll's
  await frame();
  await frame();
  observer.observe({ type: "longtask", buffered: false });
  const times: number[] = [];
  let last = await frame();
  for (let i = 0; i < frames; i++) {
    body().scrollTop += step;
    const now = await frame();
    times.push(now - last);
    last = now;
  }
  observer.disconnect();
  return { frames: times, longTasks };
}

/** Main-thread time of a key press on the focused cell, up to the next frame. */
export async function keyCost(key: string): Promise<number> {
  const target = document.activeElement ?? body();
  const start = performance.now();
  target.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
  await frame();
  return performance.now() - start;
}

export function focusFirst() {
  grid().actions.focusCell(0, "c0");
}

/** Pastes `rows` lines of `columns` cells at the top left; answers the time, the changes and the rows redrawn. */
export async function paste(rows: number, columns: number): Promise<{ ms: number; changes: number; redrawn: number }> {
  const text = Array.from({ length: rows }, (_, r) => Array.from({ length: columns }, (_, c) => String(r + c)).join("\t")).join("\n");
  grid().actions.focusCell(0, "c1");
  await frame();
  state.changes = 0;
  const before = new Map([...document.querySelectorAll('[data-slot="grid-row"]')].map((el) => [el.getAttribute("data-row-index"), el.firstElementChild?.nextElementSibling?.textContent]));
  grid().store.set("pasteDialog", { open: false, rowsNeeded: 0, clipboardText: text });
  const start = performance.now();
  await grid().actions.paste(false);
  await frame();
  const ms = performance.now() - start;
  const after = [...document.querySelectorAll('[data-slot="grid-row"]')].filter((el) => before.get(el.getAttribute("data-row-index")) !== el.firstElementChild?.nextElementSibling?.textContent).length;
  return { ms, changes: state.changes, redrawn: after };
}

/** Ctrl+A then the copy text of everything selected. */
export async function selectAllAndCopy(): Promise<{ selectMs: number; copyMs: number; cells: number }> {
  let start = performance.now();
  grid().actions.selectAll();
  await frame();
  const selectMs = performance.now() - start;
  const cells = grid().store.get().selectionState.selectedCells.size;
  let copied = "";
  Object.defineProperty(navigator, "clipboard", { configurable: true, value: { writeText: async (text: string) => void (copied = text), readText: async () => copied } });
  start = performance.now();
  await grid().actions.copy();
  const copyMs = performance.now() - start;
  if (copied.length === 0) throw new Error("nothing copied");
  return { selectMs, copyMs, cells };
}

/**
 * Resolves once the page has been idle for two long idle periods in a row: the work the grid leaves
 * for idle moments (the rows' search texts, the rows drawn beyond the view) is done by then.
 */
export async function settle(): Promise<void> {
  for (let quiet = 0; quiet < 2; ) {
    const left = await new Promise<number>((resolve) => requestIdleCallback((deadline) => resolve(deadline.timeRemaining())));
    quiet = left >= 45 ? quiet + 1 : 0;
  }
}

/** The task that runs once the current frame's rendering (style, layout, paint) is done. */
const afterRendering = () =>
  new Promise<number>((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve(performance.now());
    channel.port2.postMessage(null);
  });

/**
 * The text filter set once per keystroke of `word`. Answers each keystroke's time to the next frame,
 * and its main-thread work: the filter and the render, then the next frame's scripts and rendering.
 * The time to the next frame also holds the wait for that frame, so a keystroke that does nothing
 * still takes most of a frame by it.
 */
export async function filterKeystrokes(word: string): Promise<{ toFrame: number[]; work: number[] }> {
  const toFrame: number[] = [];
  const work: number[] = [];
  for (let i = 1; i <= word.length; i++) {
    const start = performance.now();
    flushSync(() => grid().search!.onSearch(word.slice(0, i)));
    const rendered = performance.now();
    const frameStart = Math.max(rendered, await frame());
    toFrame.push(performance.now() - start);
    const painted = await afterRendering();
    work.push(rendered - start + (painted - frameStart));
  }
  flushSync(() => grid().search!.onSearch(""));
  return { toFrame, work };
}
