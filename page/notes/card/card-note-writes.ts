// A card's notes are written through the card's outbox chain, so they keep
// their order with the card's other changes and survive going offline; the
// cached notes change at once and go back when the write fails.
import { useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { cardCaches, cardQueue } from "../../cards";
import { restoreQuerySnapshot } from "../../core/query";
import { extractMentions } from "../../editor";
import { versionConflictOf } from "../api/note-errors";
import type { CardNotes, FolderNote, Note } from "../api/note-records";
import { Note as NoteRecord } from "../api/note-records";
import { cardNotesKey } from "../data/note-keys";
import { walkFolders } from "../tree/notes-style";

type Shown = Pick<CardNotes, "notes" | "folders">;

const mapFolders = (folders: FolderNote[], change: (notes: Note[]) => Note[]): FolderNote[] =>
  folders.map((f) => ({ ...f, notes: change(f.notes), children: mapFolders(f.children, change) }));
/** The change applied to the root notes and to the notes of every folder. */
export const everyNoteList = (data: Shown, change: (notes: Note[]) => Note[]): Shown => ({ ...data, notes: change(data.notes), folders: mapFolders(data.folders, change) });

/** The card's root notes, then the notes of every folder, depth-first. */
export const allCardNotes = (data: Shown | undefined): Note[] => (data ? [...data.notes, ...walkFolders(data.folders).flatMap((p) => p.folder.notes)] : []);

function bumpCount(cardId: number, by: 1 | -1) {
  cardCaches.patchCardInCaches({ cardId }, (card) => ({ ...card, notes_count: Math.max(0, Number((card as { notes_count?: unknown }).notes_count ?? 0) + by) }));
}

async function hold(cardId: number) {
  const key = cardNotesKey(cardId);
  await cardCaches.cancelCardQueries([key]);
  return { key, snapshot: cardCaches.snapshotCardQueries([key]) };
}

const settle = (client: QueryClient, cardId: number) => {
  void client.invalidateQueries({ queryKey: cardNotesKey(cardId) });
  void cardCaches.invalidateCardQueries([], { includeCardDataV2: false, refetchType: "inactive" });
};

/** Ids of notes made here until the service gives theirs: below zero, never reused. */
export const temporaryNoteId = () => -(Date.now() + Math.floor(Math.random() * 1000));

export function useCreateCardNote(cardId: number, enterpriseId: number | undefined) {
  const client = useQueryClient();
  return useMutation({
    networkMode: "always",
    mutationFn: async (input: { title: string | null; description: string | null; folder_note_id: number | null }) => {
      if (enterpriseId === undefined) throw new Error("enterprise_id is required to create a card note");
      const { key, snapshot } = await hold(cardId);
      const now = new Date().toISOString();
      const temporary = NoteRecord.parse({ id: temporaryNoteId(), uuid: "", title: input.title ?? "", description: input.description ?? "", user_id: 0, created_at: now, card_id: cardId });
      client.setQueryData<CardNotes>(key, (data) => (data ? { ...data, notes: [temporary, ...data.notes] } : data));
      bumpCount(cardId, 1);
      try {
        return await cardQueue.cardFieldViaQueue({
          op: "note-create",
          cardId,
          title: input.title ?? "",
          description: input.description ?? "",
          tag: null,
          enterpriseId,
          status: "Ativa",
          mentions: extractMentions(input.description ?? ""),
          folderNoteId: input.folder_note_id,
        });
      } catch (failure) {
        restoreQuerySnapshot(client, snapshot);
        throw failure;
      }
    },
    onSettled: () => settle(client, cardId),
  });
}

export function useUpdateCardNote(cardId: number) {
  const client = useQueryClient();
  return useMutation({
    networkMode: "always",
    mutationFn: async ({ noteId, title, description, baseVersion }: { noteId: number; title: string; description: string; baseVersion: number }) => {
      if (!(noteId > 0)) return undefined;
      const key = cardNotesKey(cardId);
      await client.cancelQueries({ queryKey: key });
      const kept = client.getQueryData<CardNotes>(key);
      client.setQueryData<CardNotes>(key, (data) => (data ? { ...data, ...everyNoteList(data, (notes) => notes.map((n) => (n.id === noteId ? { ...n, title, description } : n))) } : data));
      try {
        const answer = (await cardQueue.cardFieldViaQueue({ op: "note-update", cardId, noteId: String(noteId), title, description, tag: null, enterpriseId: 0, status: "Ativa", mentions: extractMentions(description), baseVersion })) as { version?: unknown } | null;
        const version = Number(answer?.version);
        return { version: Number.isFinite(version) ? version : undefined };
      } catch (failure) {
        const conflict = versionConflictOf(failure);
        // a stale edit keeps what is shown: the editor offers to reload
        if (conflict) throw conflict;
        client.setQueryData(key, kept);
        throw failure;
      }
    },
  });
}

export function useDeleteCardNote(cardId: number) {
  const client = useQueryClient();
  return useMutation({
    networkMode: "always",
    mutationFn: async (noteId: number) => {
      if (!(noteId > 0)) return;
      const { key, snapshot } = await hold(cardId);
      const had = allCardNotes(client.getQueryData<CardNotes>(key)).some((n) => n.id === noteId);
      client.setQueryData<CardNotes>(key, (data) => (data ? { ...data, ...everyNoteList(data, (notes) => notes.filter((n) => n.id !== noteId)) } : data));
      if (had) bumpCount(cardId, -1);
      try {
        await cardQueue.cardFieldViaQueue({ op: "note-delete", cardId, noteId: String(noteId) });
      } catch (failure) {
        restoreQuerySnapshot(client, snapshot);
        throw failure;
      }
    },
    onSettled: () => settle(client, cardId),
  });
}
