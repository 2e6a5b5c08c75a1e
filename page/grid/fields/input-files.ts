// The files of a card's file field as a grid cell holds them, and the writes
// that store or remove them: the service call first, then every cached copy
// of the card takes the field's new files through the cards' write primitive.
import { cardWrites, type CardPatch } from "../../cards";
import type { GridFileRecord } from "../data-grid/model/grid-types";
import { parseInputFile, positiveId, type CardInputValue, type InputCard, type InputFile } from "./input-records";
import { attachInputFile, removeInputFile, type CardOfValue } from "./input-writes";

const inputsOf = (list: unknown): CardInputValue[] => (Array.isArray(list) ? (list as CardInputValue[]) : []);
const isOf = (field: Pick<InputCard, "id">) => (entry: CardInputValue) => positiveId(entry.input_card_id ?? entry.input_id) === field.id;

/** The stored files of the field in a card's `inputs`. */
export function filesInInputs(list: unknown, field: Pick<InputCard, "id">): InputFile[] {
  const entry = inputsOf(list).find(isOf(field));
  return Array.isArray(entry?.files) ? entry.files.map(parseInputFile).filter((f): f is InputFile => f !== null) : [];
}

/** A file's key in a cell: its service id, else its stored path. */
export const fileKeyOf = (file: InputFile): string => (file.id !== null ? String(file.id) : file.path);

export const gridRecordOf = (file: InputFile): GridFileRecord => ({
  id: fileKeyOf(file),
  name: file.name,
  size: file.size ?? 0,
  type: file.type ?? "",
  ...(file.url ? { url: file.url } : {}),
});

/** The card's `inputs` with the field's files replaced; the value shown is their names, as card lists give it. */
export function withInputFiles(list: unknown, field: InputCard, files: readonly InputFile[]): CardInputValue[] {
  const inputs = inputsOf(list);
  const value = files.length > 0 ? files.map((f) => f.name).join(", ") : null;
  const own = isOf(field);
  if (inputs.some(own)) return inputs.map((entry) => (own(entry) ? { ...entry, files: [...files], value } : entry));
  if (files.length === 0) return inputs;
  return [...inputs, { input_card_id: field.id, name: field.name, type: "file", sort: field.sort, value, content: null, files: [...files] }];
}

const sameFile = (a: InputFile, b: InputFile) => (a.id !== null && a.id === b.id) || (a.path === b.path && a.name === b.name);

function patchFiles(card: CardOfValue, field: InputCard, change: (now: InputFile[]) => InputFile[], send: () => Promise<void>) {
  const patch = (c: { inputs?: unknown }): CardPatch => ({ inputs: withInputFiles(c.inputs, field, change(filesInInputs(c.inputs, field))) }) as CardPatch;
  return cardWrites.direct({ cards: [{ id: card.id }], patch, send });
}

/**
 * Stores the files one after the other and attaches them to the card's field.
 * The ones stored before a failure stay on the card (its copies show them);
 * the failure reaches the caller.
 */
export async function attachInputFiles(files: readonly File[], field: InputCard, card: CardOfValue, contentId: number): Promise<InputFile[]> {
  const stored: InputFile[] = [];
  try {
    for (const file of files) stored.push(await attachInputFile(file, field, card, contentId));
  } finally {
    if (stored.length > 0) await patchFiles(card, field, (now) => [...now.filter((f) => !stored.some((s) => sameFile(f, s))), ...stored], async () => {});
  }
  return stored;
}

/**
 * Removes files of the card's field one by one: its copies drop each at once
 * and take it back when the service refuses; the ones removed before stay removed.
 */
export async function removeInputFiles(files: readonly InputFile[], field: InputCard, card: CardOfValue): Promise<void> {
  for (const file of files) await patchFiles(card, field, (now) => now.filter((f) => !sameFile(f, file)), () => removeInputFile(file, card));
}
