import { describe, expect, it } from "vitest";
import type { Note } from "../api/note-records";
import { displayedNotes, matchesSearch, mayDropOn, mergePages, normalizeSearch, reorderNotes, sortNotes, temporaryNote } from "./note-list";

const note = (id: number, fields: Partial<Note> = {}): Note => ({
  id,
  uuid: `u${id}`,
  title: `Nota ${id}`,
  description: "",
  info: "",
  version: 1,
  status: "Ativa",
  pinned_at: null,
  created_at: "2026-01-01T00:00:00Z",
  updated_at: "2026-01-01T00:00:00Z",
  folder_note_id: null,
  card_id: null,
  user_id: 1,
  users: [],
  lock: null,
  ...fields,
});

describe("search", () => {
  it.each([
    ["  Ação   RÁPIDA ", "acao rapida"],
    ["Coração\tpartido\n", "coracao partido"],
    ["ÇÃÕ ü", "cao u"],
  ])("normalises %j to %j", (raw, expected) => expect(normalizeSearch(raw)).toBe(expected));

  it.each([
    ["acao", "Plano de ação", "", true],
    ["AÇÃO", "Plano de acao", "", true],
    ["plano equipe", "Plano de ação", "[{\"text\":\"da equipe\"}]", true],
    ["plano reunião", "Plano de ação", "equipe", false],
    ["   ", "qualquer", "", true],
  ])("%j in title %j and body %j → %s", (search, title, description, expected) => {
    expect(matchesSearch({ title, description }, search)).toBe(expected);
  });
});

describe("sort", () => {
  const a = note(1, { title: "banana", updated_at: "2026-01-03T00:00:00Z" });
  const b = note(2, { title: "Árvore", updated_at: "2026-01-01T00:00:00Z" });
  const c = note(3, { title: "", updated_at: "2026-01-04T00:00:00Z" });
  const p = note(4, { title: "zebra", updated_at: "2026-01-02T00:00:00Z", pinned_at: "2026-01-05T00:00:00Z" });
  const q = note(5, { title: "abacate", updated_at: "2026-01-01T00:00:00Z", pinned_at: "2026-01-06T00:00:00Z" });
  const ids = (list: Note[]) => list.map((n) => n.id);

  it.each([
    ["manual", [1, 2, 3]],
    ["recent", [3, 1, 2]],
    ["unknown", [3, 1, 2]],
    ["oldest", [2, 1, 3]],
    ["title_asc", [2, 1, 3]],
    ["title_desc", [1, 2, 3]],
  ])("%s puts pinned notes first in the order shown, then %j", (mode, rest) => {
    expect(ids(sortNotes([a, b, c, p, q], mode, { shownOrder: [5, 4] }))).toEqual([5, 4, ...rest]);
    // pinned notes not shown yet come after those shown
    expect(ids(sortNotes([q, a, p], mode, { shownOrder: [4] })).slice(0, 2)).toEqual([4, 5]);
  });

  it("while searching, titles that start with the text come first", () => {
    const start = note(6, { title: "Plano", updated_at: "2025-01-01T00:00:00Z" });
    const inside = note(7, { title: "O plano", updated_at: "2026-06-01T00:00:00Z" });
    expect(ids(sortNotes([inside, start], "recent", { search: " plano " }))).toEqual([6, 7]);
  });
});

describe("displayed list", () => {
  const base = { search: "", sortMode: "manual", leaving: new Set<number>(), openNote: null, shownOrder: [], userId: 1 };

  it("the shared tab keeps others' notes and the user's own only when shared", () => {
    const mine = note(1);
    const mineShared = note(2, { users: [{ id: 1, name: "", email: "", profile_photo_path: null }, { id: 9, name: "", email: "", profile_photo_path: null }] });
    const theirs = note(3, { user_id: 9 });
    expect(displayedNotes({ ...base, tab: "shared", notes: [mine, mineShared, theirs] }).map((n) => n.id)).toEqual([2, 3]);
  });

  it("drops leaving notes and shows the open note's local copy", () => {
    const open = { ...note(1), title: "editado" };
    const list = displayedNotes({ ...base, tab: "active", notes: [note(1), note(2)], leaving: new Set([2]), openNote: open });
    expect(list).toEqual([open]);
  });

  it("a temporary note is matched to its list entry by clientId", () => {
    const temp = temporaryNote({ userId: 1, folderId: null });
    const saved = { ...temp, id: 50, uuid: "abc" };
    const local = { ...temp, title: "digitado" };
    expect(displayedNotes({ ...base, tab: "active", notes: [saved], openNote: local })[0]!.title).toBe("digitado");
  });
});

it("two notes made in the same millisecond get different negative ids", () => {
  const one = temporaryNote({ userId: 1, folderId: null, now: 1_700_000_000_000 });
  const two = temporaryNote({ userId: 1, folderId: null, now: 1_700_000_000_000 });
  expect(one.id).toBeLessThan(0);
  expect(one.id).not.toBe(two.id);
  expect(one.clientId).not.toBe(two.clientId);
  expect(one.uuid).toBe("-1");
});

it("merging pages skips a note already seen", () => {
  expect(mergePages([{ notes: [note(1), note(2)] }, { notes: [note(2), note(3)] }]).map((n) => n.id)).toEqual([1, 2, 3]);
});

describe("manual order by dragging", () => {
  const plain = (id: number) => note(id);
  const pinned = (id: number) => note(id, { pinned_at: "2026-01-01T00:00:00Z" });

  it.each([
    ["recent", plain(1), plain(2), false],
    ["manual", plain(1), plain(2), true],
    ["recent", pinned(1), pinned(2), true],
    ["manual", pinned(1), plain(2), false],
    ["manual", plain(1), plain(1), false],
  ])("in %s mode, %#: dropping is %s", (mode, dragged, target, allowed) => {
    expect(mayDropOn(dragged as Note, target as Note, mode as string)).toBe(allowed);
  });

  it("puts the note before or after the target", () => {
    const list = [plain(1), plain(2), plain(3)];
    expect(reorderNotes(list, 3, 1, false).map((n) => n.id)).toEqual([3, 1, 2]);
    expect(reorderNotes(list, 1, 3, true).map((n) => n.id)).toEqual([2, 3, 1]);
    expect(reorderNotes(list, 1, 9, true).map((n) => n.id)).toEqual([1, 2, 3]);
  });
});
