import { z } from "zod";

/** Text that may arrive as a number or be missing; stored as text. */
const text = z.union([z.string(), z.number()]).nullish().transform((v) => (v === null || v === undefined ? "" : String(v)));
const optionalText = z.string().nullish().transform((v) => v ?? null);
/** A body that may arrive already parsed (push events): the page keeps the JSON string. */
export const storedBody = z.unknown().optional().transform((v) => (typeof v === "string" ? v : v === null || v === undefined ? "" : JSON.stringify(v)));

export const NotePerson = z
  .object({ id: z.coerce.number(), name: text, email: text, profile_photo_path: optionalText })
  .loose();
export type NotePerson = z.infer<typeof NotePerson>;

export const NoteLock = z.object({
  locked_by: z.object({ id: z.coerce.number(), name: text, avatar_url: optionalText }),
  locked_since: z.string(),
  expires_at: z.string(),
});
export type NoteLock = z.infer<typeof NoteLock>;

export const Note = z
  .object({
    id: z.coerce.number(),
    uuid: text,
    title: z.string().nullish().transform((v) => v ?? null),
    description: storedBody,
    info: text,
    version: z.coerce.number().catch(0),
    status: text,
    pinned_at: optionalText,
    created_at: text,
    updated_at: text,
    folder_note_id: z.coerce.number().nullish().transform((v) => v ?? null),
    card_id: z.coerce.number().nullish().transform((v) => v ?? null),
    user_id: z.coerce.number(),
    is_owner: z.boolean().optional(),
    users: z.array(NotePerson).catch([]).default([]),
    lock: NoteLock.nullish().catch(null).transform((v) => v ?? null),
    /** Page only: given at creation and kept when the temporary id is replaced, so the editor is not rebuilt. */
    clientId: z.string().optional(),
  })
  .loose();
export type Note = z.infer<typeof Note>;

export interface FolderNote {
  id: number;
  name: string;
  emoji: string;
  color?: string;
  parent_id: number | null;
  children: FolderNote[];
  notes: Note[];
}

export const FolderNote: z.ZodType<FolderNote> = z.lazy(() =>
  z.object({
    id: z.coerce.number(),
    name: text,
    emoji: text,
    color: z.string().nullish().transform((v) => v ?? undefined),
    parent_id: z.coerce.number().nullish().transform((v) => v ?? null),
    children: z.array(FolderNote).catch([]).default([]),
    notes: z.array(Note).catch([]).default([]),
  }),
) as z.ZodType<FolderNote>;

export const NOTE_SORT_MODES = ["manual", "recent", "oldest", "title_asc", "title_desc"] as const;
export type NoteSortMode = (typeof NOTE_SORT_MODES)[number];

/** The user's notes style; the tree order keys ("folder_{id}", "note_{id}") travel along untouched. */
export const NotesStyle = z
  .object({ sort_mode: z.string().optional(), no_folder_filter: z.boolean().optional() })
  .loose();
export type NotesStyle = z.infer<typeof NotesStyle>;

export type NoteFilter = "" | "archived" | "excluded" | "pinned" | "no_folder";
export type NoteScope = "all" | "mine" | "shared";

export interface NotesListPage {
  folders: FolderNote[];
  notes: Note[];
  root_notes: Note[];
  path: Array<{ name: string } | string> | string;
  total_notes: number;
  has_more: boolean;
  my_notes_style?: NotesStyle;
}

/** Keeps the entries that parse; one bad record does not empty a list. */
function listOf<T>(schema: z.ZodType<T>, value: unknown): T[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((entry) => {
    const parsed = schema.safeParse(entry);
    return parsed.success ? [parsed.data] : [];
  });
}

const isRecord = (value: unknown): value is Record<string, unknown> => value !== null && typeof value === "object" && !Array.isArray(value);

/** A bare array is a list of notes; a body with `data` is read from `data`; missing lists are empty. */
export function parseNotesListPage(answer: unknown): NotesListPage {
  if (Array.isArray(answer)) return { folders: [], notes: listOf(Note, answer), root_notes: [], path: [], total_notes: answer.length, has_more: false };
  const body = isRecord(answer) && isRecord(answer.data) ? answer.data : isRecord(answer) ? answer : {};
  const notes = listOf(Note, body.notes);
  const style = NotesStyle.safeParse(body.my_notes_style);
  const path = typeof body.path === "string" || Array.isArray(body.path) ? (body.path as NotesListPage["path"]) : [];
  return {
    folders: listOf(FolderNote, body.folders),
    notes,
    root_notes: listOf(Note, body.root_notes),
    path,
    total_notes: typeof body.total_notes === "number" ? body.total_notes : notes.length,
    has_more: body.has_more === true,
    ...(style.success && isRecord(body.my_notes_style) ? { my_notes_style: style.data } : {}),
  };
}

/** `data.note`, else `note`, else the body. */
export function parseNoteAnswer(answer: unknown): Note {
  const body = isRecord(answer) ? answer : {};
  const data = isRecord(body.data) ? body.data : undefined;
  return Note.parse(isRecord(data?.note) ? data.note : isRecord(body.note) ? body.note : isRecord(data) && "id" in data ? data : body);
}

export const NoteVersionConflict = z
  .object({
    error: z.literal("version_conflict"),
    current_version: z.coerce.number(),
    title: z.string().nullish().transform((v) => v ?? null),
    description: storedBody,
    updated_by: z.object({ name: z.string().nullish() }).loose().nullish(),
    message: z.string().optional(),
  })
  .loose();
export type NoteVersionConflict = z.infer<typeof NoteVersionConflict>;

export const DiscussionComment = z.object({
  id: z.string(),
  discussion_id: z.string(),
  created_at: text,
  is_edited: z.boolean().catch(false),
  user_id: z.coerce.number(),
  content_rich: storedBody,
});
export const Discussion = z.object({
  id: z.string(),
  created_at: text,
  is_resolved: z.boolean().catch(false),
  user_id: z.coerce.number(),
  document_content: optionalText,
  comments: z.array(DiscussionComment).catch([]),
});
export type Discussion = z.infer<typeof Discussion>;
export type DiscussionComment = z.infer<typeof DiscussionComment>;

export interface CardNotes {
  card_id: number | null;
  notes: Note[];
  folders: FolderNote[];
}

/** A bare array is the card's notes only. */
export function parseCardNotes(answer: unknown): CardNotes {
  if (Array.isArray(answer)) return { card_id: null, notes: listOf(Note, answer), folders: [] };
  const body = isRecord(answer) && isRecord(answer.data) ? answer.data : isRecord(answer) ? answer : {};
  return { card_id: body.card_id === undefined || body.card_id === null ? null : Number(body.card_id), notes: listOf(Note, body.notes), folders: listOf(FolderNote, body.folders) };
}

export const parseDiscussions = (answer: unknown): Discussion[] => listOf(Discussion, isRecord(answer) ? answer.data : undefined);
export const parseNotePeople = (answer: unknown): NotePerson[] => listOf(NotePerson, isRecord(answer) ? answer.users : undefined);
export const parseNoteLock = (answer: unknown): NoteLock => NoteLock.parse(isRecord(answer) && isRecord(answer.data) ? answer.data : answer);
