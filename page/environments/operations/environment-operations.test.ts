import { describe, expect, it, vi } from "vitest";
import { AxiosError, AxiosHeaders } from "axios";
import { toast } from "../../core/ui/toast";
import type { Environment } from "../environment";
import { ColumnsIncomplete, NO_PROGRESS, defaultColumns, environmentBody, runEnvironmentCreation, type CreationDeps, type EnvironmentDraft } from "./create-environment";
import { currentAfterChange, deleteFailureOutcome, flipFavorite } from "./environment-mutations";
import { environmentChangeOf } from "./UpdateEnvironmentModal";
import { deleteOptionsOf, previewCounts } from "./DeleteEnvironmentDialog";
import { folderChoices, parseFolderTree } from "./folder-tree";
import { removeFromTree } from "./environment-caches";

const env = (id: number, extra: Partial<Environment> = {}): Environment => ({ id, uuid: `u-${id}`, name: `E${id}`, card_painel_size: "sidebar", annex_grid_size: null, ...extra });

let keys = 0;
const newKey = () => `k${++keys}`;
const draft = (extra: Partial<EnvironmentDraft> = {}): EnvironmentDraft => ({
  name: " Novo ",
  permission: "public",
  photo: "",
  color: "#3b82f6",
  folderId: null,
  columns: defaultColumns((_k, fallback) => fallback, newKey),
  ...extra,
});

function fakeDeps(failing: Set<string> = new Set()) {
  const made: Array<{ name: string; sort: number }> = [];
  const deps: CreationDeps = {
    createEnvironment: vi.fn(async () => env(9)),
    createColumn: vi.fn(async (body, sort) => {
      if (failing.has(body.name)) throw new Error("column refused");
      made.push({ name: body.name, sort });
    }),
    postFirstBoardView: vi.fn(async () => undefined),
  };
  return { deps, made };
}

const who = { userId: 3, companyId: 7 };

describe("creating an environment with its columns", () => {
  it("makes the three default columns one after the other, in order, each with its place", async () => {
    const { deps, made } = fakeDeps();
    const created = await runEnvironmentCreation(draft(), who, NO_PROGRESS, deps);
    expect(created.id).toBe(9);
    expect(made).toEqual([
      { name: "Pendentes", sort: 0 },
      { name: "Em progresso", sort: 1 },
      { name: "Concluída", sort: 2 },
    ]);
    expect(deps.createEnvironment).toHaveBeenCalledWith(expect.objectContaining({ name: "Novo", enterprise_id: 7, user_id: 3, lead: true, folder_id: null }));
    expect(deps.postFirstBoardView).toHaveBeenCalledWith(3, 9);
  });

  it("after a column fails, a retry creates no second environment and only the columns still missing", async () => {
    const failing = new Set(["Em progresso"]);
    const { deps, made } = fakeDeps(failing);
    const d = draft();
    const first = await runEnvironmentCreation(d, who, NO_PROGRESS, deps).catch((e: unknown) => e);
    expect(first).toBeInstanceOf(ColumnsIncomplete);
    const { progress, missing } = first as ColumnsIncomplete;
    expect(missing).toBe(2);
    expect(made.map((c) => c.name)).toEqual(["Pendentes"]);

    failing.clear();
    await runEnvironmentCreation(d, who, progress, deps);
    expect(deps.createEnvironment).toHaveBeenCalledTimes(1);
    expect(made).toEqual([
      { name: "Pendentes", sort: 0 },
      { name: "Em progresso", sort: 1 },
      { name: "Concluída", sort: 2 },
    ]);
  });

  it("a failed board view leaves the environment created", async () => {
    const { deps } = fakeDeps();
    deps.postFirstBoardView = vi.fn(async () => Promise.reject(new Error("view refused")));
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    await expect(runEnvironmentCreation(draft(), who, NO_PROGRESS, deps)).resolves.toMatchObject({ id: 9 });
    error.mockRestore();
  });

  it("a replacement names the environment it replaces", () => {
    expect(environmentBody(draft({ oldEnvironmentId: 4 }), 3, 7).old_environment_id).toBe(4);
    expect("old_environment_id" in environmentBody(draft(), 3, 7)).toBe(false);
  });
});

const refusal = (status: number) =>
  new AxiosError("refused", "ERR", undefined, undefined, { status, statusText: "", headers: {}, config: { headers: new AxiosHeaders() }, data: {} });

describe("deleting an environment", () => {
  it.each([
    ["the company's last environment (403)", refusal(403), "replace"],
    ["a failure of the service", refusal(500), "error"],
    ["no answer at all", new Error("Network Error"), "error"],
  ] as const)("%s leads to %s", (_what, error, outcome) => {
    expect(deleteFailureOutcome(error)).toBe(outcome);
  });

  it("sends the custom-field choice as both copy flags, also when sharing is off", () => {
    expect(deleteOptionsOf(false, true)).toEqual({ migrate_shared_cards: false, copy_custom_fields: true, copy_field_files: true });
    expect(deleteOptionsOf(true, false)).toEqual({ migrate_shared_cards: true, copy_custom_fields: false, copy_field_files: false });
  });

  it("counts the preview's restored cards and promoted subtasks", () => {
    const preview = {
      total: 3,
      destination_environments: [],
      custom_fields: { total: 0 },
      cards: [
        { has_custom_fields: false, was_trashed: true, becomes_root_task: false },
        { has_custom_fields: true, was_trashed: false, becomes_root_task: true },
        { has_custom_fields: false, was_trashed: true, becomes_root_task: false },
      ],
    };
    expect(previewCounts(preview)).toEqual({ trashed: 2, roots: 1, customFields: true });
  });

  it("takes the environment out of every list of the tree", () => {
    const tree = parseFolderTree({
      folders: [{ folder: { id: 1, name: "A", environments: [env(5)], children: [{ id: 2, name: "B", environments: [env(6)], children: [] }] } }],
      environments: [env(7)],
      favorite_environments: [env(6)],
    });
    const after = removeFromTree(tree, 6);
    expect(after.folders[0]!.children[0]!.environments).toEqual([]);
    expect(after.favorite_environments).toEqual([]);
    expect(after.folders[0]!.environments.map((e) => e.id)).toEqual([5]);
  });
});

describe("editing an environment", () => {
  const record = env(5, { folder_id: 12, photo: "", color: "#ef4444", breadcrumb: [{ id: 12, name: "A", type: "FOLDER" }] });

  it("a rename never sends the folder, so the environment stays where it is", () => {
    const change = environmentChangeOf(record, 7, { name: "Novo nome", look: { photo: "", color: "#ef4444" }, folderId: 12 });
    expect(change).toEqual({ id: 5, enterprise_id: 7, name: "Novo nome", photo: "", lead: true, color: "#ef4444" });
    expect(currentAfterChange(record, change)).toMatchObject({ name: "Novo nome", folder_id: 12, breadcrumb: record.breadcrumb });
  });

  it("moving it sends the chosen folder (or null for the root) and drops the breadcrumb", () => {
    const change = environmentChangeOf(record, 7, { name: "E5", look: { photo: "🔥", color: null }, folderId: null });
    expect(change).toMatchObject({ folder_id: null, photo: "🔥", color: "" });
    const next = currentAfterChange(record, change);
    expect(next.folder_id).toBeNull();
    expect(next.breadcrumb).toBeUndefined();
  });

  it("lists every folder depth-first by its path", () => {
    const tree = parseFolderTree({ folders: [{ folder: { id: 1, name: "A", children: [{ id: 2, name: "B", children: [{ id: 3, name: "C" }] }] } }, { folder: { id: 4, name: "D" } }] });
    expect(folderChoices(tree)).toEqual([
      { id: 1, path: "A", depth: 0 },
      { id: 2, path: "A / B", depth: 1 },
      { id: 3, path: "A / B / C", depth: 2 },
      { id: 4, path: "D", depth: 0 },
    ]);
  });
});

describe("favourites", () => {
  it("flips at once and keeps the service's answer", async () => {
    const shown: boolean[] = [];
    const settled = vi.fn();
    await flipFavorite(false, (v) => shown.push(v), async () => true, settled);
    expect(shown).toEqual([true, true]);
    expect(settled).toHaveBeenCalledWith(true);
  });

  it("keeps the flipped value when the answer does not tell", async () => {
    const settled = vi.fn();
    await flipFavorite(true, () => undefined, async () => undefined, settled);
    expect(settled).toHaveBeenCalledWith(false);
  });

  it("flips back with an error toast when the service refuses", async () => {
    const error = vi.spyOn(toast, "error").mockImplementation(() => "");
    const shown: boolean[] = [];
    const settled = vi.fn();
    await flipFavorite(false, (v) => shown.push(v), async () => Promise.reject(refusal(500)), settled);
    expect(shown).toEqual([true, false]);
    expect(settled).not.toHaveBeenCalled();
    expect(error).toHaveBeenCalledWith("Erro ao atualizar favorito");
    error.mockRestore();
  });
});
