import { generateUuid } from "../../core/db";
import type { Note, NoteFilter, NoteScope, NoteSortMode } from "../api/note-records";

export type NoteTab = "active" | "pinned" | "shared" | "archived" | "excluded" | "no_folder";
export const NOTE_TABS: readonly NoteTab[] = ["active", "pinned", "shared", "archived", "excluded", "no_folder"];

export const parseTab = (value: string | null): NoteTab => (NOTE_TABS.includes(value as NoteTab) ? (value as NoteTab) : "active");

export function tabFilter(tab: NoteTab): NoteFilter {
  return tab === "archived" || tab === "excluded" || tab === "pinned" || tab === "no_folder" ? tab : "";
}
export const tabScope = (tab: NoteTab): NoteScope => (tab === "shared" ? "shared" : "all");

/** Lower-case, accents removed (decomposed, combining marks dropped), whitespace collapsed and trimmed. */
export function normalizeSearch(text: string): string {
  return text.normalize("NFD").replace(/\p{M}+/gu, "").toLowerCase().replace(/\s+/g, " ").trim();
}

/** A note stays when every word of the search occurs in its title, a space and its body text. */
export function matchesSearch(note: Pick<Note, "title" | "description">, search: string): boolean {
  const words = normalizeSearch(search).split(" ").filter(Boolean);
  if (words.length === 0) return true;
  const hay = normalizeSearch(`${note.title ?? ""} ${note.description}`);
  return words.every((word) => hay.includes(word));
}

const time = (value: string) => {
  const at = Date.parse(value);
  return Number.isNaN(at) ? 0 : at;
};
const titleKey = (note: Note) => normalizeSearch(note.title ?? "");

function byMode(mode: NoteSortMode | string): ((a: Note, b: Note) => number) | null {
  const byTitle = (direction: 1 | -1) => (a: Note, b: Note) => {
    const x = titleKey(a);
    const y = titleKey(b);
    if (!x || !y) return x === y ? 0 : x ? -1 : 1; // untitled last either way
    return direction * x.localeCompare(y);
  };
  switch (mode) {
    case "manual":
      return null;
    case "oldest":
      return (a, b) => time(a.updated_at) - time(b.updated_at);
    case "title_asc":
      return byTitle(1);
    case "title_desc":
      return byTitle(-1);
    default:
      return (a, b) => time(b.updated_at) - time(a.updated_at);
  }
}

export interface SortOptions {
  /** The raw search text: titles starting with it come first. */
  search?: string;
  /** The ids in the order now shown: two pinned notes keep it (notes not shown yet last). */
  shownOrder?: readonly number[];
}

/** Pinned first (in the order shown), then the sort mode; while searching, titles starting with the text lead. */
export function sortNotes(notes: readonly Note[], mode: NoteSortMode | string, { search = "", shownOrder = [] }: SortOptions = {}): Note[] {
  const prefix = search.trim().toLowerCase();
  const shown = new Map(shownOrder.map((id, index) => [id, index]));
  const rank = (note: Note) => shown.get(note.id) ?? Number.MAX_SAFE_INTEGER;
  const compare = byMode(mode);
  return notes
    .map((note, index) => ({ note, index }))
    .sort((a, b) => {
      if (prefix) {
        const pa = (a.note.title ?? "").toLowerCase().startsWith(prefix);
        const pb = (b.note.title ?? "").toLowerCase().startsWith(prefix);
        if (pa !== pb) return pa ? -1 : 1;
      }
      const pinA = !!a.note.pinned_at;
      const pinB = !!b.note.pinned_at;
      if (pinA !== pinB) return pinA ? -1 : 1;
      if (pinA) return rank(a.note) - rank(b.note) || a.index - b.index;
      return (compare ? compare(a.note, b.note) : 0) || a.index - b.index;
    })
    .map(({ note }) => note);
}

export interface DisplayInput {
  notes: readonly Note[];
  tab: NoteTab;
  userId: number | undefined;
  search: string;
  sortMode: NoteSortMode | string;
  /** Notes on their way out of this tab. */
  leaving: ReadonlySet<number>;
  openNote: Note | null;
  shownOrder: readonly number[];
}

const ownedBy = (note: Note, userId: number | undefined) => note.is_owner ?? note.user_id === userId;

/** The list as shown: leaving notes dropped, the tab's own rules, the open note's local copy, the search, the sort. */
export function displayedNotes({ notes, tab, userId, search, sortMode, leaving, openNote, shownOrder }: DisplayInput): Note[] {
  const kept = notes
    .filter((note) => !leaving.has(note.id))
    .filter((note) => {
      if (tab === "pinned") return !!note.pinned_at;
      if (tab === "no_folder") return note.folder_note_id === null;
      if (tab === "shared") return !ownedBy(note, userId) || note.users.some((u) => u.id !== userId);
      return true;
    })
    .map((note) => (openNote && sameNote(note, openNote) ? openNote : note))
    .filter((note) => matchesSearch(note, search));
  return sortNotes(kept, sortMode, { search, shownOrder });
}

export const sameNote = (a: Note, b: Note) => a.id === b.id || (!!a.clientId && a.clientId === b.clientId);

/** Whether two lists show the same notes in the same places. */
export const sameList = (a: readonly Note[], b: readonly Note[]) => a.length === b.length && a.every((note, index) => note === b[index]);

let counter = 0;

/** A note the page is still creating: a negative id unique even within one millisecond. */
export function temporaryNote({ userId, folderId, now = Date.now() }: { userId: number | undefined; folderId: number | null; now?: number }): Note {
  counter = (counter + 1) % 1000;
  const stamp = new Date(now).toISOString();
  return {
    id: -(now * 1000 + counter),
    uuid: "-1",
    title: "",
    description: "",
    info: "",
    version: 0,
    status: "Ativa",
    pinned_at: null,
    created_at: stamp,
    updated_at: stamp,
    folder_note_id: folderId,
    card_id: null,
    user_id: userId ?? -1,
    is_owner: true,
    users: [],
    lock: null,
    clientId: `new-${generateUuid()}`,
  };
}

/** Pages merged in order, a note seen on an earlier page skipped. */
export function mergePages(pages: readonly { notes: Note[] }[]): Note[] {
  const seen = new Set<number>();
  const out: Note[] = [];
  for (const page of pages) {
    for (const note of page.notes) {
      if (seen.has(note.id)) continue;
      seen.add(note.id);
      out.push(note);
    }
  }
  return out;
}

/** Dragging one card onto another: only between cards of the same pinned state, and unpinned ones only in the manual order. */
export function mayDropOn(dragged: Note, target: Note, sortMode: NoteSortMode | string): boolean {
  if (dragged.id === target.id || !!dragged.pinned_at !== !!target.pinned_at) return false;
  return sortMode === "manual" || !!dragged.pinned_at;
}

/** The list with the dragged note taken out and put before or after the target. */
export function reorderNotes(list: readonly Note[], draggedId: number, targetId: number, after: boolean): Note[] {
  const dragged = list.find((n) => n.id === draggedId);
  if (!dragged) return [...list];
  const rest = list.filter((n) => n.id !== draggedId);
  const at = rest.findIndex((n) => n.id === targetId);
  if (at === -1) return [...list];
  rest.splice(after ? at + 1 : at, 0, dragged);
  return rest;
}
