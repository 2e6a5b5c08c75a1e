import { describe, expect, it } from "vitest";
import { byPlace, dropOutcome, folderIdOfKey, folderPlace, withFolderOpen, type DropContext } from "./sidebar-style";

const base = (extra: Partial<DropContext> = {}): DropContext => ({
  style: {},
  rootFolders: ["folder_1", "folder_2"],
  rootEnvironments: ["ambiente_10", "ambiente_11"],
  folderEnvironments: { folder_1: ["ambiente_20", "ambiente_21"], folder_2: [] },
  mode: "sidebar",
  rootZone: "root-folders-dropzone",
  ...extra,
});

describe("drop rules", () => {
  it.each([
    ["onto a top-level folder: its end", "ambiente_10", "folder_1", { folderId: 1, position: 2 }],
    ["onto an environment in a folder: its index", "ambiente_10", "ambiente_21", { folderId: 1, position: 1 }],
    ["out of a folder onto a root environment", "ambiente_20", "ambiente_11", { folderId: null, position: 1 }],
    ["onto a deeper folder's environment: the root", "ambiente_20", "ambiente_99", { folderId: null, position: 2 }],
  ])("moves an environment %s", (_, active, target, expected) => {
    expect(dropOutcome(active, target, base())).toEqual({ kind: "move", environmentId: Number(active.slice(9)), ...expected });
  });

  it("sends nothing for a drop on its own row, without target or with an unknown id", () => {
    expect(dropOutcome("folder_1", "folder_1", base())).toBeNull();
    expect(dropOutcome("folder_1", null, base())).toBeNull();
    expect(dropOutcome("card_1", "folder_1", base())).toBeNull();
    expect(dropOutcome("folder_1", "ambiente_10", base())).toBeNull();
  });

  it("reorders top-level folders, keeping their inner order and writing the shown open state", () => {
    const style = { folder_1: { position: 0, sort: { ambiente_20: 0 } }, folder_2: { position: 1, is_open: true } };
    const out = dropOutcome("folder_2", "folder_1", base({ style, openState: (id) => (id === "1" ? false : undefined) }));
    expect(out).toEqual({
      kind: "style",
      style: { folder_1: { position: 1, sort: { ambiente_20: 0 }, is_open: false }, folder_2: { position: 0, is_open: true } },
    });
  });

  it("reorders root environments and the environments of one folder", () => {
    expect(dropOutcome("ambiente_11", "ambiente_10", base())).toEqual({ kind: "style", style: { ambiente_11: 0, ambiente_10: 1 } });
    expect(dropOutcome("ambiente_21", "ambiente_20", base())).toEqual({
      kind: "style",
      style: { folder_1: { sort: { ambiente_21: 0, ambiente_20: 1 }, is_open: true } },
    });
  });

  it("records a sub-folder inside a folder from the middle band, beside it from the upper quarter", () => {
    const ctx = base({ style: { folder_1: { position: 0, sort: {} }, ambiente_10: 1 } });
    expect(dropOutcome("folder_5", "folder_1", { ...ctx, pointer: 0.5 })).toEqual({
      kind: "style",
      style: { folder_1: { position: 0, sort: { folder_5: 0 } }, ambiente_10: 1 },
    });
    expect(dropOutcome("folder_5", "folder_1", { ...ctx, pointer: 0.1 })).toEqual({
      kind: "style",
      style: { folder_1: { position: 1, sort: {} }, ambiente_10: 2, folder_5: { position: 0, sort: {}, is_open: true } },
    });
    // A target without a place puts it at the end of the root items.
    expect(dropOutcome("folder_5", "folder_2", { ...ctx, pointer: 0.1 })).toMatchObject({ style: { folder_5: { position: 2 } } });
  });

  it("saves an older bare-number folder entry as an object, counting its number as its place", () => {
    const ctx = base({ style: { folder_7: 2, ambiente_10: 0 }, mode: "organiser" });
    const out = dropOutcome("folder_5", "root-folders-dropzone", ctx);
    expect(out).toEqual({ kind: "style", style: { folder_7: { position: 1, sort: {} }, ambiente_10: 0, folder_5: { position: 2, sort: {} } } });
  });
});

describe("position map", () => {
  it("reads folder ids through doubled prefixes and trailing underscores", () => {
    expect(["folder_3", "folder_folder_3", "folder_3_", "folder3"].map(folderIdOfKey)).toEqual(["3", "3", "3", "3"]);
    expect(folderPlace({ folder_folder_3: { position: 4 } }, 3)).toBe(4);
  });

  it("orders by place, bare numbers and missing places last in the service's order", () => {
    const style = { folder_1: { position: 1 }, folder_7: 2, folder_3: { position: 0 } };
    expect(byPlace([7, 8, 1, 3], (id) => folderPlace(style, id))).toEqual([3, 1, 7, 8]);
  });

  it("toggles a folder's open state into its entry", () => {
    expect(withFolderOpen({ folder_1: 3 }, 1, false)).toEqual({ folder_1: { position: 3, sort: {}, is_open: false } });
  });
});
