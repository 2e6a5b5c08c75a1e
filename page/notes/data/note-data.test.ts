import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it, vi } from "vitest";
import type { Note, NotesListPage } from "../api/note-records";
import { registerCreateNoteHandler, requestCreateNote } from "./create-note-bus";
import { moveNoteBetweenLists, patchNoteInLists } from "./note-cache";
import { noteRealtimeHandlers } from "./note-realtime";

const note = (id: number, title = `n${id}`) => ({ id, title, description: "", user_id: 1, users: [] }) as unknown as Note;
const page = (notes: Note[], total = notes.length): NotesListPage => ({ folders: [], notes, root_notes: [], path: [], total_notes: total, has_more: false });
const paged = (...pages: NotesListPage[]) => ({ pages, pageParams: pages.map((_, i) => i + 1) });

function cache() {
  const client = new QueryClient();
  client.setQueryData(["notes", "infinite", "", "all", ""], paged(page([note(1), note(2)]), page([note(3)])));
  client.setQueryData(["notes", "infinite", "archived", "all", ""], paged(page([note(9)])));
  client.setQueryData(["notes", "", "all"], page([note(1)]));
  client.setQueryData(["notes", "folder", 4, "", ""], paged(page([note(1)])));
  return client;
}
const ids = (client: QueryClient, key: unknown[]) => {
  const value = client.getQueryData<{ pages?: NotesListPage[] } & Partial<NotesListPage>>(key)!;
  return (value.pages ?? [value as NotesListPage]).map((p) => p.notes.map((n) => n.id));
};

describe("list caches", () => {
  it("patches the note in every page of every list", () => {
    const client = cache();
    patchNoteInLists(client, 1, { title: "novo" });
    for (const key of [["notes", "infinite", "", "all", ""], ["notes", "", "all"], ["notes", "folder", 4, "", ""]]) {
      const value = client.getQueryData<{ pages?: NotesListPage[] } & NotesListPage>(key)!;
      expect((value.pages?.[0] ?? value).notes[0]!.title).toBe("novo");
    }
  });

  it("moves a note from one filter's lists to the head of the other's, folder lists untouched", () => {
    const client = cache();
    moveNoteBetweenLists(client, note(1), "", "archived");
    expect(ids(client, ["notes", "infinite", "", "all", ""])).toEqual([[2], [3]]);
    expect(client.getQueryData<{ pages: NotesListPage[] }>(["notes", "infinite", "", "all", ""])!.pages[0]!.total_notes).toBe(1);
    expect(ids(client, ["notes", "infinite", "archived", "all", ""])).toEqual([[1, 9]]);
    expect(ids(client, ["notes", "", "all"])).toEqual([[]]);
    expect(ids(client, ["notes", "folder", 4, "", ""])).toEqual([[1]]);
  });

  it("equal filters change nothing; a null target only removes", () => {
    const client = cache();
    moveNoteBetweenLists(client, note(9), "archived", "archived");
    expect(ids(client, ["notes", "infinite", "archived", "all", ""])).toEqual([[9]]);
    moveNoteBetweenLists(client, note(9), "archived", null);
    expect(ids(client, ["notes", "infinite", "archived", "all", ""])).toEqual([[]]);
    expect(ids(client, ["notes", "infinite", "", "all", ""])).toEqual([[1, 2], [3]]);
  });
});

describe("note events", () => {
  it("an event of the user's own changes no cache; another's content is merged into the note and the lists' titles", () => {
    const client = cache();
    client.setQueryData(["note", 1], note(1));
    const invalidate = vi.spyOn(client, "invalidateQueries");
    const handlers = noteRealtimeHandlers({ queryClient: client, userId: () => 1, invalidateTrash: vi.fn() });
    handlers.handleNoteRealtime({ note_id: 1, actor_id: 1, content: { title: "meu" } });
    handlers.handleNoteRealtime({ note_id: 2, actor_id: "1" });
    expect(client.getQueryData<Note>(["note", 1])!.title).toBe("n1");
    expect(invalidate).not.toHaveBeenCalled();

    handlers.handleNoteRealtime({ note_id: 1, actor_id: 5, content: { title: "dela", description: [{ text: "x" }] }, version: 4 });
    expect(client.getQueryData<Note>(["note", 1])).toMatchObject({ title: "dela", description: '[{"text":"x"}]', version: 4 });
    expect(client.getQueryData<NotesListPage>(["notes", "", "all"])!.notes[0]!.title).toBe("dela");
    handlers.handleNoteRealtime({ note_id: 3, actor_id: 5 });
    expect(invalidate).toHaveBeenCalledWith({ queryKey: ["notes"] });
    expect(invalidate).toHaveBeenCalledWith({ queryKey: ["note", 3] });
  });
});

describe("the create-note bus", () => {
  it("two requests before the page installs its handler create one note, in the second folder", () => {
    requestCreateNote(4);
    requestCreateNote(8);
    const handler = vi.fn();
    const remove = registerCreateNoteHandler(handler);
    expect(handler).toHaveBeenCalledTimes(1);
    expect(handler).toHaveBeenCalledWith(8);
    requestCreateNote(null);
    expect(handler).toHaveBeenLastCalledWith(null);
    // removing an older handler leaves a newer one installed
    const newer = vi.fn();
    const removeNewer = registerCreateNoteHandler(newer);
    remove();
    requestCreateNote(2);
    expect(newer).toHaveBeenCalledWith(2);
    removeNewer();
  });
});
