import { describe, expect, it } from "vitest";
import { Note, type FolderNote, type NotesListPage } from "../api/note-records";
import { droppedNoteId, moveNoteInTree } from "./note-drop";

const note = (id: number, folder: number | null) => Note.parse({ id, uuid: `u${id}`, title: `N${id}`, user_id: 1, folder_note_id: folder });
const folder = (id: number, notes: Note[], children: FolderNote[] = []): FolderNote => ({ id, name: `F${id}`, emoji: "", parent_id: null, children, notes });
const list = (): NotesListPage => ({
  folders: [folder(1, [note(10, 1)], [folder(2, [])])],
  root_notes: [note(20, null)],
  notes: [note(10, 1), note(20, null)],
  path: [],
  total_notes: 2,
  has_more: false,
});

describe("a note dropped on the tree", () => {
  it("leaves its folder for a nested one, its entry following", () => {
    const moved = moveNoteInTree(list(), 10, 2);
    expect(moved.folders[0]!.notes).toEqual([]);
    expect(moved.folders[0]!.children[0]!.notes.map((n) => [n.id, n.folder_note_id])).toEqual([[10, 2]]);
    expect(moved.notes.find((n) => n.id === 10)!.folder_note_id).toBe(2);
  });

  it("goes to the end of the root notes when dropped on Notas", () => {
    const moved = moveNoteInTree(list(), 10, null);
    expect(moved.root_notes.map((n) => n.id)).toEqual([20, 10]);
  });

  it.each([
    { name: "its own type first", data: { "application/x-vorn-note": "7", "text/plain": "9" }, id: 7 },
    { name: "else the plain text", data: { "text/plain": "9" }, id: 9 },
    { name: "nothing usable", data: { "text/plain": "abc" }, id: null },
  ])("reads the note id: $name", ({ data, id }) => {
    expect(droppedNoteId({ getData: (type: string) => (data as Record<string, string>)[type] ?? "" })).toBe(id);
  });
});
