// The rows' state of a card's values, rebuilt from the details answer except
// for the fields whose input has the focus.
import { parseInputContent, parseInputFile, parseList, type InputContent, type InputFile } from "../input-records";

export type RowState = Record<number, InputContent>;

/** The values by field id, and the files (those listed, else each value's own). */
export function rowStateOf(contentInputs: unknown, files: unknown): { values: RowState; files: InputFile[] } {
  const values: RowState = {};
  const contents = parseList(contentInputs, parseInputContent);
  for (const content of contents) if (content.input_card_id !== null) values[content.input_card_id] = content;
  const listed = parseList(files, parseInputFile);
  const own = contents.flatMap((c) => (c.upload_file ? [{ ...c.upload_file, input_card_id: c.upload_file.input_card_id ?? c.input_card_id }] : []));
  return { values, files: listed.length > 0 ? listed : own };
}

/** The new state with the focused fields kept as typed. */
export function mergeKeepingFocused(previous: RowState, next: RowState, focused: ReadonlySet<number>): RowState {
  const merged: RowState = { ...next };
  for (const id of focused) {
    if (previous[id]) merged[id] = previous[id]!;
    else delete merged[id];
  }
  return merged;
}
