// The PDF page laid out line by line, in PDF points with the origin at the
// bottom left: the writer behind it only draws what this decides.
import { pdfText, type Run } from "./note-document";

export const PAGE_WIDTH = 595.28;
export const PAGE_HEIGHT = 841.89;
export const MARGIN = 56;
export const LINE_FACTOR = 1.45;
export const USABLE_WIDTH = PAGE_WIDTH - 2 * MARGIN;

export type Face = "normal" | "bold" | "italic" | "bolditalic";
export type Rgb = readonly [number, number, number];
export const COLORS = { text: [0.07, 0.07, 0.07] as Rgb, muted: [0.42, 0.45, 0.5] as Rgb, link: [0.15, 0.39, 0.92] as Rgb };

/** What the layout asks of a PDF writer. */
export interface PdfCanvas {
  measure(text: string, face: Face, size: number): number;
  addPage(): void;
  text(text: string, x: number, baseline: number, face: Face, size: number, color: Rgb): void;
  line(x1: number, y: number, x2: number, width: number, color: Rgb): void;
  image(bytes: Uint8Array, format: "PNG" | "JPEG", x: number, top: number, width: number, height: number): void;
}

export const faceOf = (bold: boolean, italic: boolean): Face => (bold && italic ? "bolditalic" : bold ? "bold" : italic ? "italic" : "normal");

interface Token {
  text: string;
  face: Face;
  width: number;
  underline: boolean;
  space: boolean;
}

export interface ParagraphOptions {
  size?: number;
  indent?: number;
  color?: Rgb;
  bold?: boolean;
  gap?: number;
}

/** The cursor over the pages: `y` falls as lines are written and comes back to the top on a new page. */
export class PdfLayout {
  y = PAGE_HEIGHT - MARGIN;
  pages = 1;
  constructor(private readonly canvas: PdfCanvas) {}

  ensureRoom(height: number): void {
    if (this.y - height >= MARGIN) return;
    this.canvas.addPage();
    this.pages += 1;
    this.y = PAGE_HEIGHT - MARGIN;
  }

  private tokens(runs: Run[], size: number, bold: boolean, lineWidth: number): Token[] {
    const out: Token[] = [];
    for (const run of runs) {
      const face = faceOf(bold || run.bold, run.italic);
      for (const piece of pdfText(run.text).split(/(\s+)/)) {
        if (piece === "") continue;
        if (/^\s+$/.test(piece)) {
          out.push({ text: " ", face, width: this.canvas.measure(" ", face, size), underline: run.underline, space: true });
          continue;
        }
        // a word wider than the line is cut before the character that would overflow
        let part = "";
        for (const ch of piece) {
          if (part && this.canvas.measure(part + ch, face, size) > lineWidth) {
            out.push({ text: part, face, width: this.canvas.measure(part, face, size), underline: run.underline, space: false });
            part = "";
          }
          part += ch;
        }
        if (part) out.push({ text: part, face, width: this.canvas.measure(part, face, size), underline: run.underline, space: false });
      }
    }
    return out;
  }

  /** Writes the runs as lines of the given size; returns how many lines it took. */
  paragraph(runs: Run[], { size = 12, indent = 0, color = COLORS.text, bold = false, gap = 4 }: ParagraphOptions = {}): number {
    const lineHeight = size * LINE_FACTOR;
    const lineWidth = PAGE_WIDTH - 2 * MARGIN - indent;
    const tokens = this.tokens(runs, size, bold, lineWidth);
    let line: Token[] = [];
    let width = 0;
    let count = 0;
    const write = () => {
      this.ensureRoom(lineHeight);
      const baseline = this.y - size;
      let x = MARGIN + indent;
      // neighbouring tokens of one face go out as one piece of text
      for (let i = 0; i < line.length; ) {
        let j = i;
        let text = "";
        while (j < line.length && line[j]!.face === line[i]!.face) text += line[j++]!.text;
        this.canvas.text(text, x, baseline, line[i]!.face, size, color);
        for (; i < j; i++) {
          const token = line[i]!;
          if (token.underline && !token.space) this.canvas.line(x, baseline - 1.5, x + token.width, 0.6, color);
          x += token.width;
        }
      }
      this.y -= lineHeight;
      count += 1;
      line = [];
      width = 0;
    };
    for (const token of tokens) {
      if (line.length === 0 && token.space) continue;
      if (line.length > 0 && width + token.width > lineWidth) {
        write();
        if (token.space) continue;
      }
      line.push(token);
      width += token.width;
    }
    if (line.length > 0 || count === 0) {
      if (line.length > 0) write();
      else {
        this.ensureRoom(lineHeight);
        this.y -= lineHeight;
        count = 1;
      }
    }
    this.y -= gap;
    return count;
  }

  /** Draws a picture at the left margin below the cursor, scaled to fit the width and one page. */
  image(bytes: Uint8Array, format: "PNG" | "JPEG", naturalWidth: number, naturalHeight: number): void {
    const scale = Math.min(1, USABLE_WIDTH / naturalWidth, (PAGE_HEIGHT - 2 * MARGIN) / naturalHeight);
    const width = naturalWidth * scale;
    const height = naturalHeight * scale;
    this.ensureRoom(height + 8);
    this.canvas.image(bytes, format, MARGIN, this.y, width, height);
    this.y -= height + 8;
  }
}
