// Reading an uploaded CSV: its text encoding (UTF-8, with or without a BOM,
// else Latin-1), its delimiter ("," or ";") and its records, streamed from
// the object store through csv-parse so a file is never held whole.
import { parse, type Parser } from "csv-parse";
import type { Readable } from "node:stream";

export type CsvEncoding = "utf8" | "latin1";
export type CsvDelimiter = "," | ";";

export interface CsvShape {
  encoding: CsvEncoding;
  delimiter: CsvDelimiter;
}

/** At most this many data rows are taken from one file. */
export const MAX_ROWS = 100_000;

/** UTF-8 when every byte of the stream decodes as UTF-8; Latin-1 otherwise. */
export async function detectEncoding(source: Readable): Promise<CsvEncoding> {
  const decoder = new TextDecoder("utf-8", { fatal: true });
  try {
    for await (const chunk of source) decoder.decode(chunk as Buffer, { stream: true });
    decoder.decode();
    return "utf8";
  } catch {
    source.destroy();
    return "latin1";
  }
}

/**
 * The delimiter of the first lines: the one that separates more fields
 * outside quotes on the richest of them (a title line may hold neither).
 */
export function detectDelimiter(head: string): CsvDelimiter {
  let best = { comma: 0, semicolon: 0 };
  for (const line of head.split(/\r?\n/).slice(0, 5)) {
    let quoted = false;
    const counts = { comma: 0, semicolon: 0 };
    for (const ch of line) {
      if (ch === '"') quoted = !quoted;
      else if (!quoted && ch === ",") counts.comma += 1;
      else if (!quoted && ch === ";") counts.semicolon += 1;
    }
    if (Math.max(counts.comma, counts.semicolon) > Math.max(best.comma, best.semicolon)) best = counts;
  }
  return best.semicolon > best.comma ? ";" : ",";
}

/** A parser of the file's records as arrays of text, from line `skipRows + 1` on; blank lines are left out. */
export function recordParser(shape: CsvShape, skipRows: number): Parser {
  return parse({
    encoding: shape.encoding,
    bom: true,
    delimiter: shape.delimiter,
    from_line: skipRows + 1,
    relax_column_count: true,
    relax_quotes: true,
    skip_empty_lines: true,
  });
}

/** Headers as the file gives them (trimmed), repeated ones told apart: "Nome", "Nome (2)". Blank ones stay blank. */
export function uniqueHeaders(headers: readonly string[]): string[] {
  const seen = new Map<string, number>();
  const taken = new Set(headers.map((h) => h.trim().toLowerCase()));
  return headers.map((raw) => {
    const header = raw.trim();
    if (header === "") return "";
    const key = header.toLowerCase();
    const count = (seen.get(key) ?? 0) + 1;
    seen.set(key, count);
    if (count === 1) return header;
    let n = count;
    while (taken.has(`${key} (${n})`)) n += 1;
    taken.add(`${key} (${n})`);
    return `${header} (${n})`;
  });
}

/**
 * Whether the first record looks like a title above the real headers: it
 * fills at most one cell while the record under it fills at least two.
 */
export function looksLikeTitleRow(first: readonly string[] | undefined, second: readonly string[] | undefined): boolean {
  const filled = (row: readonly string[] | undefined) => (row ?? []).filter((cell) => cell.trim() !== "").length;
  return first !== undefined && second !== undefined && filled(first) <= 1 && filled(second) >= 2;
}

/** Pads or cuts a record to the header's width. */
export const fitRow = (row: readonly string[], width: number): string[] => Array.from({ length: width }, (_, i) => row[i] ?? "");
