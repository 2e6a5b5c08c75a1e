/** The block structure of a message text as the reader shows it. */
export type MessageBlock =
  | { kind: "code"; text: string }
  | { kind: "table"; header: string[]; rows: string[][] }
  | { kind: "quote"; text: string }
  | { kind: "bullet"; text: string }
  | { kind: "numbered"; number: string; text: string }
  | { kind: "line"; text: string; breakBefore: boolean };

const FENCED = /```([\s\S]*?)```/g;
const TABLE_ROW = /^\|.*\|$/;
const SEPARATOR_CELL = /^\s*:?-+:?\s*$/;
const QUOTE = /^\s*>\s(.*)$/;
const BULLET = /^\s*[-*]\s(.*)$/;
const NUMBERED = /^\s*(\d+)\.\s(.*)$/;

/** Cells split at bars without a backslash; an escaped bar reads as "|". */
export function splitCells(line: string): string[] {
  const pieces = line.trim().split(/(?<!\\)\|/);
  return pieces.slice(1, -1).map((cell) => cell.replace(/\\\|/g, "|").trim());
}

function isSeparator(line: string | undefined): boolean {
  if (line === undefined) return false;
  const cells = line.trim().replace(/^\|/, "").replace(/\|$/, "").split("|");
  return cells.every((cell) => SEPARATOR_CELL.test(cell));
}

function readLines(text: string, blocks: MessageBlock[]): void {
  const lines = text.split("\n");
  let previous: MessageBlock["kind"] | null = null;
  for (let i = 0; i < lines.length; i += 1) {
    const line = lines[i]!;
    if (TABLE_ROW.test(line.trim()) && isSeparator(lines[i + 1])) {
      const header = splitCells(line);
      const rows: string[][] = [];
      i += 2;
      while (i < lines.length && TABLE_ROW.test(lines[i]!.trim())) rows.push(splitCells(lines[i++]!));
      i -= 1;
      blocks.push({ kind: "table", header, rows });
      previous = "table";
      continue;
    }
    const quote = QUOTE.exec(line);
    const bullet = quote ? null : BULLET.exec(line);
    const numbered = quote || bullet ? null : NUMBERED.exec(line);
    if (quote) blocks.push({ kind: "quote", text: quote[1]! });
    else if (bullet) blocks.push({ kind: "bullet", text: bullet[1]! });
    else if (numbered) blocks.push({ kind: "numbered", number: numbered[1]!, text: numbered[2]! });
    else blocks.push({ kind: "line", text: line, breakBefore: previous === "line" });
    previous = blocks.at(-1)!.kind;
  }
}

/** Code fences first, then the lines around them: tables, quotes, lists and plain lines. */
export function messageBlocks(text: string): MessageBlock[] {
  const blocks: MessageBlock[] = [];
  let last = 0;
  for (const match of text.matchAll(FENCED)) {
    if (match.index > last) readLines(text.slice(last, match.index), blocks);
    blocks.push({ kind: "code", text: match[1]!.replace(/^\n/, "").replace(/\n$/, "") });
    last = match.index + match[0].length;
  }
  if (last < text.length || blocks.length === 0) readLines(text.slice(last), blocks);
  return blocks;
}
