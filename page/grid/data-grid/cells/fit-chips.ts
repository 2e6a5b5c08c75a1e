// Chips placed line by line in a cell: as many as fit in its lines, the last
// giving way to a "+N" chip when the rest do not fit.
const GAP = 4;
const PADDING = 16;
const MORE_WIDTH = 40;
const CHIP_PADDING = 20;

const widths = new Map<string, number>();
let context: CanvasRenderingContext2D | null | undefined;

/** A label's chip width, measured once per text. */
export function chipWidth(label: string): number {
  let width = widths.get(label);
  if (width !== undefined) return width;
  if (context === undefined) context = typeof document === "undefined" ? null : document.createElement("canvas").getContext("2d");
  if (context) context.font = "12px sans-serif";
  width = Math.ceil((context?.measureText(label).width ?? label.length * 7) + CHIP_PADDING);
  widths.set(label, width);
  return width;
}

/** How many of the chips show, and how many the "+N" stands for. */
export function fitChips(chipWidths: readonly number[], cellWidth: number, lines: number): { shown: number; hidden: number } {
  const room = Math.max(0, cellWidth - PADDING);
  let line = 1;
  let used = 0;
  for (let i = 0; i < chipWidths.length; i++) {
    const w = Math.min(chipWidths[i]!, room);
    const next = used === 0 ? w : used + GAP + w;
    if (next <= room) {
      used = next;
      continue;
    }
    if (line < lines) {
      line++;
      used = w;
      continue;
    }
    // the last line overflows: the last chip placed gives way to "+N" when needed
    let shown = i;
    while (shown > 0 && used + GAP + MORE_WIDTH > room) {
      shown--;
      used -= chipWidths[shown]! + GAP;
    }
    return { shown, hidden: chipWidths.length - shown };
  }
  return { shown: chipWidths.length, hidden: 0 };
}
