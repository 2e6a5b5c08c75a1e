// The preview of a stored CSV: its shape, its headers made unique, its first
// rows and its size in rows, read in one streamed pass after the encoding check.
import type { ObjectStore } from "../storage/object-store.js";
import { HttpError } from "../errors.js";
import { detectDelimiter, detectEncoding, fitRow, looksLikeTitleRow, MAX_ROWS, recordParser, uniqueHeaders, type CsvShape } from "./csv-read.js";

export const SAMPLE_ROWS = 10;
const HEAD_BYTES = 64 * 1024;

export interface CsvPreview {
  shape: CsvShape;
  headers: string[];
  samples: string[][];
  /** data rows under the headers */
  rows: number;
  detectedTitleRow: boolean;
}

export async function csvShapeOf(objects: ObjectStore, path: string): Promise<CsvShape> {
  const encoding = await detectEncoding(objects.readObject(path));
  const head = objects.readHead(path, HEAD_BYTES).toString(encoding);
  return { encoding, delimiter: detectDelimiter(head) };
}

export async function readPreview(objects: ObjectStore, path: string, skipRows: number): Promise<CsvPreview> {
  const shape = await csvShapeOf(objects, path);
  const parser = objects.readObject(path).pipe(recordParser(shape, skipRows));
  let headers: string[] | undefined;
  let second: string[] | undefined;
  const samples: string[][] = [];
  let rows = 0;
  try {
    for await (const record of parser as AsyncIterable<string[]>) {
      if (!headers) {
        headers = record;
        continue;
      }
      second ??= record;
      rows += 1;
      if (rows > MAX_ROWS) throw new HttpError(422, `A planilha passa de ${MAX_ROWS.toLocaleString("pt-BR")} linhas.`);
      if (samples.length < SAMPLE_ROWS) samples.push(fitRow(record, headers.length));
    }
  } catch (error) {
    parser.destroy();
    if (error instanceof Error && "code" in error && String(error.code).startsWith("CSV_")) throw new HttpError(422, "Não foi possível ler o CSV: verifique o arquivo.");
    throw error;
  }
  if (!headers) throw new HttpError(422, "O arquivo está vazio.");
  return {
    shape,
    headers: uniqueHeaders(headers),
    samples,
    rows,
    detectedTitleRow: skipRows === 0 && looksLikeTitleRow(headers, second),
  };
}
