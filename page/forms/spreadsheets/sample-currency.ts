// The currency that a money column's sample cells name, by a code word or a
// symbol; none when they name none or disagree.
import { CURRENCY_SYMBOLS } from "../../grid";

/** The codes recognised as words: the distinct currencies of the symbol table. */
const CODES = new Set(CURRENCY_SYMBOLS.map(([, code]) => code));
/** Longest symbols first, the table's order kept among equal lengths. */
const BY_LENGTH = [...CURRENCY_SYMBOLS].sort((a, b) => b[0].length - a[0].length);
/** Three letters A to Z touching no other letter A to Z, digit or underscore. */
const WORD = /(?<![A-Z0-9_])[A-Z]{3}(?![A-Z0-9_])/;

/** The code one cell names: its first three-letter word when that is a code, else its longest symbol. */
function cellCurrency(cell: string): string | null {
  const word = WORD.exec(cell.toUpperCase())?.[0];
  if (word && CODES.has(word)) return word;
  return BY_LENGTH.find(([symbol]) => cell.includes(symbol))?.[1] ?? null;
}

export function detectSampleCurrency(cells: readonly string[]): string | null {
  const found = new Set<string>();
  for (const raw of cells) {
    const cell = raw.trim();
    if (cell === "") continue;
    const code = cellCurrency(cell);
    if (code) found.add(code);
  }
  return found.size === 1 ? [...found][0]! : null;
}
