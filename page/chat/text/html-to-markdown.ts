const SKIPPED = new Set(["STYLE", "SCRIPT", "META", "LINK", "HEAD", "TITLE"]);
const LINE_ENDED = new Set(["P", "DIV", "H1", "H2", "H3", "H4", "H5", "H6"]);
const EMPTY_CELL_NOISE = /[\s\u00A0\u200B`*_\u02DC]|<\/?u>/g;

const hasText = (text: string) => text.trim() !== "";

function isBold(element: HTMLElement): boolean {
  if (element.tagName === "B" || element.tagName === "STRONG") return true;
  const weight = element.style.fontWeight;
  if (weight === "bold" || weight === "bolder") return true;
  const number = Number(weight);
  return Number.isFinite(number) && number >= 600;
}

const isItalic = (e: HTMLElement) => e.tagName === "I" || e.tagName === "EM" || e.style.fontStyle === "italic";
const decoration = (e: HTMLElement) => `${e.style.textDecoration} ${e.style.textDecorationLine}`;
const isStrike = (e: HTMLElement) => ["S", "DEL", "STRIKE"].includes(e.tagName) || decoration(e).includes("line-through");
const isUnderline = (e: HTMLElement) => e.tagName === "U" || decoration(e).includes("underline");

function convert(node: Node): string {
  if (node.nodeType === Node.TEXT_NODE) return node.textContent ?? "";
  if (node.nodeType !== Node.ELEMENT_NODE) return "";
  const element = node as HTMLElement;
  const tag = element.tagName;
  if (SKIPPED.has(tag)) return "";
  if (tag === "TABLE") return table(element);
  if (tag === "BR") return "\n";
  let text = Array.from(element.childNodes, convert).join("");
  if (tag === "PRE") return `\`\`\`\n${element.textContent ?? ""}\n\`\`\``;
  if (tag === "CODE") return `\`${text}\``;
  if (hasText(text)) {
    if (isBold(element)) text = `*${text}*`;
    if (isItalic(element)) text = `_${text}_`;
    if (isStrike(element)) text = `\u02DC${text}\u02DC`;
    if (isUnderline(element)) text = `<u>${text}</u>`;
  }
  if (LINE_ENDED.has(tag) && !text.endsWith("\n")) text += "\n";
  if (tag === "LI") text += "\n";
  return text;
}

/** The rows of a table, directly or inside its head, body and foot. */
function rowsOf(tableElement: Element): Element[] {
  const rows: Element[] = [];
  for (const child of Array.from(tableElement.children)) {
    if (child.tagName === "TR") rows.push(child);
    else if (["THEAD", "TBODY", "TFOOT"].includes(child.tagName)) rows.push(...Array.from(child.children).filter((r) => r.tagName === "TR"));
  }
  return rows;
}

function table(tableElement: Element): string {
  const grid: string[][] = [];
  rowsOf(tableElement).forEach((row, r) => {
    grid[r] ??= [];
    let c = 0;
    for (const cell of Array.from(row.children).filter((e) => e.tagName === "TD" || e.tagName === "TH")) {
      while (grid[r]![c] !== undefined) c += 1;
      const colspan = Math.max(1, Number(cell.getAttribute("colspan")) || 1);
      const rowspan = Math.max(1, Number(cell.getAttribute("rowspan")) || 1);
      const text = Array.from(cell.childNodes, convert).join("").replace(/\n/g, " ").replace(/\|/g, "\\|").trim();
      for (let dr = 0; dr < rowspan; dr += 1) {
        grid[r + dr] ??= [];
        for (let dc = 0; dc < colspan; dc += 1) grid[r + dr]![c + dc] = dr === 0 && dc === 0 ? text : "";
      }
      c += colspan;
    }
  });
  const filled: [number, number][] = [];
  grid.forEach((row, r) => row.forEach((cell, c) => cell.replace(EMPTY_CELL_NOISE, "") !== "" && filled.push([r, c])));
  if (filled.length === 0) return "";
  if (filled.length === 1) return grid[filled[0]![0]]![filled[0]![1]]!;
  const top = Math.min(...filled.map(([r]) => r));
  const bottom = Math.max(...filled.map(([r]) => r));
  const left = Math.min(...filled.map(([, c]) => c));
  const right = Math.max(...filled.map(([, c]) => c));
  const line = (r: number) => {
    const cells: string[] = [];
    for (let c = left; c <= right; c += 1) cells.push(grid[r]?.[c] ?? "");
    return `| ${cells.join(" | ")} |`;
  };
  const lines = [line(top), `|${Array.from({ length: right - left + 1 }, () => "---").join("|")}|`];
  for (let r = top + 1; r <= bottom; r += 1) lines.push(line(r));
  return `\n${lines.join("\n")}\n`;
}

/**
 * Pasted HTML as message text. The HTML is parsed in an inert document: no
 * script runs and nothing loads while it is read.
 */
export function htmlToMarkdown(html: string): string {
  const doc = new DOMParser().parseFromString(html, "text/html");
  return convert(doc.body)
    .replace(/\n{3,}/g, "\n\n")
    .trim();
}
