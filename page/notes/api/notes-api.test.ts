import { AxiosError, AxiosHeaders } from "axios";
import { beforeEach, describe, expect, it, vi } from "vitest";

const calls: { method: string; path: string; body?: unknown; params?: unknown }[] = [];
let answer: () => Promise<{ data: unknown }> = async () => ({ data: {} });

vi.mock("../../core/api", async (importOriginal) => {
  const record = (method: string) => (path: string, bodyOrOptions?: unknown, options?: { params?: unknown }) => {
    const withBody = method === "post" || method === "put" || method === "patch";
    calls.push({ method, path, body: withBody ? bodyOrOptions : undefined, params: (withBody ? options : (bodyOrOptions as { params?: unknown }))?.params });
    return answer();
  };
  const original = await importOriginal<typeof import("../../core/api")>();
  return { ...original, apiClient: { get: record("get"), post: record("post"), put: record("put"), patch: record("patch"), delete: record("delete") } };
});

const { notesApi } = await import("./notes-api");
const { NoteLockedError, NoteLockNotOwnedError, NoteVersionConflictError } = await import("./note-errors");

const refusal = (status: number, data: unknown) =>
  new AxiosError("Request failed", "ERR_BAD_REQUEST", undefined, undefined, { status, data, statusText: "", headers: {}, config: { headers: new AxiosHeaders() } });

beforeEach(() => {
  calls.length = 0;
  answer = async () => ({ data: {} });
});

describe("request bodies", () => {
  it("a title of spaces is sent as null, a title is sent untrimmed, and absent fields are left out rather than null", async () => {
    await notesApi.saveNoteTitle(4, "   ");
    await notesApi.saveNoteTitle(4, " Ideia ", "", 3);
    await notesApi.saveNoteDescription(4, "[]");
    expect(calls.map((c) => c.body)).toEqual([{ title: null }, { title: " Ideia ", info: "", base_version: 3 }, { description: "[]" }]);
  });

  it.each([
    [{ page: 1 }, { filter: "", page: 1, scope: "all", offset: 0, limit: 20 }],
    [{ page: 3, limit: 100, search: "ação", filter: "archived" as const, scope: "shared" as const }, { filter: "archived", page: 3, scope: "shared", offset: 200, limit: 100, search: "ação" }],
  ])("list query %j", async (query, params) => {
    await notesApi.fetchUserNotes(7, 1, query);
    expect(calls[0]).toMatchObject({ path: "/notes/user/7/enterprise/1", params });
  });

  it("path segments are positive ids or uuids, nothing else reaches a path", async () => {
    answer = async () => ({ data: { note: { id: 3, user_id: 1 } } });
    await notesApi.fetchNote("4d5e6f70-0002-4d00-8d00-000000000002");
    expect(calls[0]!.path).toBe("/note/4d5e6f70-0002-4d00-8d00-000000000002");
    for (const bad of ["../users", "-3", "0", "1/../2", "4d5e6f70%2F"]) await expect(notesApi.fetchNote(bad)).rejects.toThrow(RangeError);
    await expect(notesApi.toggleNotePin(-1700000000000)).rejects.toThrow(RangeError);
    await expect(notesApi.toggleNotePin("4d5e6f70-0002-4d00-8d00-000000000002")).rejects.toThrow(RangeError);
    expect(calls).toHaveLength(1);
  });
});

describe("answers", () => {
  it.each([
    ["a bare array", [{ id: 1, user_id: 2, title: "a" }]],
    ["a body wrapped in data", { data: { notes: [{ id: 1, user_id: 2, title: "a" }] } }],
    ["a plain body", { notes: [{ id: 1, user_id: 2, title: "a" }] }],
  ])("%s is one NotesListPage without folders", async (_, data) => {
    answer = async () => ({ data });
    const page = await notesApi.fetchUserNotes(2, 1);
    expect(page.folders).toEqual([]);
    expect(page.notes.map((n) => [n.id, n.title, n.description])).toEqual([[1, "a", ""]]);
  });

  it("a note's body that arrives parsed is kept as its JSON text", async () => {
    answer = async () => ({ data: { data: { note: { id: 3, user_id: 1, description: [{ type: "p", children: [{ text: "x" }] }] } } } });
    expect((await notesApi.fetchNote(3)).description).toBe('[{"type":"p","children":[{"text":"x"}]}]');
  });
});

describe("refusals", () => {
  it("each conflict becomes its own error carrying the body; other failures pass unchanged", async () => {
    const stale = { error: "version_conflict", current_version: 5, title: "T", description: [], updated_by: { name: "Mariana" } };
    answer = () => Promise.reject(refusal(409, stale));
    const error = await notesApi.saveNoteDescription(3, "[]", 2).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(NoteVersionConflictError);
    expect((error as InstanceType<typeof NoteVersionConflictError>).message).toBe("Conflito de versão da nota.");
    expect((error as InstanceType<typeof NoteVersionConflictError>).conflict).toMatchObject({ current_version: 5, description: "[]" });

    answer = () => Promise.reject(refusal(409, { error: "note_locked" }));
    await expect(notesApi.acquireNoteLock(3)).rejects.toBeInstanceOf(NoteLockedError);
    answer = () => Promise.reject(refusal(409, { error: "lock_not_owned" }));
    await expect(notesApi.transferNoteLock(3, 9)).rejects.toBeInstanceOf(NoteLockNotOwnedError);

    const missing = refusal(404, { message: "Nota não encontrada." });
    answer = () => Promise.reject(missing);
    await expect(notesApi.saveNoteTitle(3, "x")).rejects.toBe(missing);
    answer = () => Promise.reject(refusal(409, { error: "note_locked" }));
    await expect(notesApi.saveNoteTitle(3, "x")).rejects.toBeInstanceOf(AxiosError);
  });

  it("a failure to read a note's people says so with its own message", async () => {
    answer = () => Promise.reject(new Error("Network Error"));
    await expect(notesApi.fetchNoteUsers(3)).rejects.toThrow("houve um erro ao buscar os usuários: Network Error");
  });
});
