import { describe, expect, it } from "vitest";
import type { FolderNote } from "../api/note-records";
import { INSIDE_ITSELF, NOT_FOUND, orderKeys, planFolderDrop, TOO_DEEP, moveFolderInTree, type DropTarget } from "./notes-style";

const folder = (id: number, children: FolderNote[] = [], parent_id: number | null = null): FolderNote => ({ id, name: `F${id}`, emoji: "", parent_id, children: children.map((c) => ({ ...c, parent_id: id })), notes: [] });
const note = (id: number) => ({ id });

describe("notes style order", () => {
  it.each([
    { name: "by position, missing last", style: { folder_2: { position: 0 }, note_9: 1 }, keys: ["folder_1", "folder_2", "note_9"], want: ["folder_2", "note_9", "folder_1"] },
    { name: "equal positions by key", style: { folder_3: 0, folder_10: 0 }, keys: ["folder_3", "folder_10"], want: ["folder_10", "folder_3"] },
    { name: "a bare number counts at the root", style: { folder_1: 5, folder_2: { position: 4 } }, keys: ["folder_1", "folder_2"], want: ["folder_2", "folder_1"] },
  ])("$name", ({ style, keys, want }) => {
    expect(orderKeys(style, null, keys)).toEqual(want);
  });

  it("reads a folder's own sort inside it", () => {
    expect(orderKeys({ folder_1: { sort: { note_5: 0, folder_7: 1 } } }, "folder_1", ["folder_7", "note_5", "note_6"])).toEqual(["note_5", "folder_7", "note_6"]);
  });
});

describe("dropping a folder in the tree", () => {
  // 1 > 2 > 3 > 4 > 5 (depth 4), and 6, 7 at the root; 8 > 9 at the root
  const deep = folder(1, [folder(2, [folder(3, [folder(4, [folder(5)])])])]);
  const tree = { folders: [deep, folder(6), folder(7), folder(8, [folder(9)])], root_notes: [note(100)] };
  const plan = (dragged: number, target: DropTarget, style = {}) => planFolderDrop(tree, style, dragged, target);

  it("reorders two root folders as objects numbered from 0", () => {
    const result = plan(7, { kind: "folder", id: 6, pointer: 0.1 }, { folder_6: 0, folder_7: 1 });
    expect(result).toMatchObject({ kind: "move", parentChanged: false, parentId: null });
    if (result.kind !== "move") return;
    expect(result.style.folder_7).toEqual({ is_open: true, position: 0, sort: {} });
    expect(result.style.folder_6).toEqual({ is_open: true, position: 1, sort: {} });
    // every root item is numbered, the unplaced ones after
    expect(Object.values(result.style).filter((v) => typeof v === "number" || typeof (v as { position?: number }).position === "number")).toHaveLength(5);
  });

  it("nests at position 0 when dropped on the middle of a row, creating the folder's entry", () => {
    const result = plan(6, { kind: "folder", id: 7, pointer: 0.5 });
    expect(result).toMatchObject({ kind: "move", parentId: 7, parentChanged: true, position: 0 });
    if (result.kind !== "move") return;
    expect(result.style.folder_7).toMatchObject({ is_open: true, sort: { folder_6: 0 } });
    expect((result.style.folder_6 as { position?: number } | undefined)?.position).toBeUndefined();
  });

  it("goes after the target in the lower quarter, in the target's own folder", () => {
    const result = plan(6, { kind: "folder", id: 9, pointer: 0.9 }, { folder_8: { sort: { folder_9: 0 } } });
    expect(result).toMatchObject({ kind: "move", parentId: 8, position: 1 });
    if (result.kind === "move") expect(result.style.folder_8).toMatchObject({ sort: { folder_9: 0, folder_6: 1 } });
  });

  it("goes to the end of the root from the root zone", () => {
    const result = plan(9, { kind: "root" });
    expect(result).toMatchObject({ kind: "move", parentId: null, parentChanged: true, position: 4 });
  });

  it.each([
    { name: "into itself", dragged: 2, target: { kind: "folder", id: 2, pointer: 0.5 } as DropTarget, message: INSIDE_ITSELF },
    { name: "into its own subfolder, beside or within", dragged: 2, target: { kind: "folder", id: 4, pointer: 0.9 } as DropTarget, message: INSIDE_ITSELF },
    { name: "a folder with a subfolder under depth 3", dragged: 8, target: { kind: "folder", id: 4, pointer: 0.5 } as DropTarget, message: TOO_DEEP },
    { name: "any folder under depth 4", dragged: 6, target: { kind: "folder", id: 5, pointer: 0.5 } as DropTarget, message: TOO_DEEP },
    { name: "a folder no longer in the tree", dragged: 42, target: { kind: "root" } as DropTarget, message: NOT_FOUND },
  ])("refuses $name", ({ dragged, target, message }) => {
    expect(plan(dragged, target)).toEqual({ kind: "refused", message });
  });

  it("beside a depth-4 folder is still depth 4 and allowed", () => {
    expect(plan(6, { kind: "folder", id: 5, pointer: 0.9 })).toMatchObject({ kind: "move", parentId: 4 });
  });

  it("moves the node in the tree data under its new parent", () => {
    const moved = moveFolderInTree(tree.folders, 6, 9);
    expect(moved.map((f) => f.id)).toEqual([1, 7, 8]);
    expect(moved[2]!.children[0]!.children).toMatchObject([{ id: 6, parent_id: 9 }]);
  });
});
