import { useQueryClient } from "@tanstack/react-query";
import { parseAsInteger, parseAsString, useQueryStates } from "nuqs";
import { useEffect, useMemo, useRef, useState } from "react";
import { useAuth } from "../../auth";
import { useEnterpriseContext } from "../../companies";
import { useDebounce } from "../../core/hooks";
import { toast } from "../../core/ui/toast";
import { setStoredSearch } from "../../layout";
import { useRestoreTrashItems } from "../../trash";
import { notesApi } from "../api/notes-api";
import type { Note, NoteFilter, NoteSortMode, NoteVersionConflict, NotesStyle } from "../api/note-records";
import { invalidateNotesLists, moveNoteBetweenLists, patchNoteInLists } from "../data/note-cache";
import { registerCreateNoteHandler } from "../data/create-note-bus";
import { useFolderNotesInfinite, useNotesInfinite, useNotesList } from "../data/note-queries";
import { dropNoteHistory } from "../editor/note-history";
import { takePendingEdits } from "../editor/pending-edits";
import { displayedNotes, mergePages, parseTab, reorderNotes, sameList, sameNote, sortNotes, tabFilter, tabScope, temporaryNote, type NoteTab } from "../list/note-list";

export interface RemoteContent {
  title?: string | null;
  description?: unknown;
}

const asText = (value: unknown) => (typeof value === "string" ? value : value === null || value === undefined ? "" : JSON.stringify(value));
const nowIso = () => new Date().toISOString();
const positive = (note: Note) => note.id > 0;

/** The notes page's state: the list shown, the open note, creation and the actions on a note. */
export function useNotesPage() {
  const queryClient = useQueryClient();
  const restoreTrash = useRestoreTrashItems();
  const userId = useAuth().user?.id;
  const { enterprise } = useEnterpriseContext();
  const companyId = enterprise?.id;
  const companyUuid = enterprise?.uuid ?? "";

  const [params, setParams] = useQueryStates({ status: parseAsString, note: parseAsString, folder: parseAsInteger });
  const tab = parseTab(params.status);
  const folder = params.folder ?? null;
  const noteParam = params.note;

  const [searchRaw, setSearch] = useState("");
  const search = useDebounce(searchRaw.trim(), 300);
  const [sortMode, setSortMode] = useState<NoteSortMode | string>("recent");
  const [leaving, setLeaving] = useState<ReadonlyMap<number, NoteFilter>>(new Map());
  const [creating, setCreating] = useState<string | null>(null);
  const [displayed, setDisplayed] = useState<Note[]>([]);
  const [openNote, setOpenNote] = useState<Note | null>(null);
  const [deletedNoteId, setDeletedNoteId] = useState<number | null>(null);
  const [conflict, setConflict] = useState<NoteVersionConflict | null>(null);
  const [pendingRemote, setPendingRemote] = useState<{ id: number; content: RemoteContent } | null>(null);
  const [dirty, setDirty] = useState(false);
  const [generation, setGeneration] = useState(0);
  const firstChoice = useRef(false);
  const fetched = useRef(new Set<string>());
  const mountedStatus = useRef({ status: params.status, folder: params.folder });
  const styleApplied = useRef(false);
  const displayedRef = useRef(displayed);
  const openRef = useRef(openNote);
  // the effects and handlers below read the newest list and open note
  useEffect(() => {
    displayedRef.current = displayed;
    openRef.current = openNote;
  });

  // the tab is always in the address
  useEffect(() => {
    if (!params.status) void setParams({ status: "active" }, { history: "replace" });
  }, [params.status, setParams]);

  // the sidebar's notes button comes back to this tab, note and folder
  useEffect(() => {
    if (!companyUuid) return;
    const query = new URLSearchParams();
    if (params.status) query.set("status", params.status);
    if (params.note) query.set("note", params.note);
    if (params.folder !== null) query.set("folder", String(params.folder));
    const text = query.toString();
    setStoredSearch(`notes:${companyUuid}`, text ? `?${text}` : "");
  }, [companyUuid, params.status, params.note, params.folder]);

  const filter = tabFilter(tab);
  const byFolder = folder !== null && tab !== "pinned";
  const all = useNotesInfinite(userId, companyId, { filterData: filter, scope: tabScope(tab), search, enabled: !byFolder });
  const inFolder = useFolderNotesInfinite(byFolder ? folder : undefined, { filterData: tab === "archived" ? "archived" : tab === "excluded" ? "excluded" : "", search });
  const source = byFolder ? inFolder : all;
  const tree = useNotesList(userId, companyId);
  const loaded = useMemo(() => mergePages(source.data?.pages ?? []), [source.data]);
  const loading = source.isPending;

  // the saved sort mode and view, once
  const style = tree.data?.my_notes_style;
  const [styleSeen, setStyleSeen] = useState(false);
  if (style && !styleSeen) {
    setStyleSeen(true);
    if (style.sort_mode) setSortMode(style.sort_mode);
  }
  useEffect(() => {
    if (!style || styleApplied.current) return;
    styleApplied.current = true;
    if (style.no_folder_filter && !mountedStatus.current.status && mountedStatus.current.folder === null) void setParams({ status: "no_folder" });
  }, [style, setParams]);

  const saveStyle = (change: Partial<NotesStyle>) => {
      const whole = { ...(tree.data?.my_notes_style ?? {}), ...change };
      queryClient.setQueryData(["notes", "", "all"], (page: unknown) => (page && typeof page === "object" ? { ...page, my_notes_style: whole } : page));
      notesApi.saveNotesStyle(whole).catch(() => toast.error("Não foi possível salvar a preferência."));
    };

  const open = (note: Note | null) => {
      setOpenNote(note);
      setDeletedNoteId(null);
      setConflict(null);
      const uuid = note && note.uuid && note.uuid !== "-1" ? note.uuid : null;
      void setParams({ note: uuid });
    };

  // the list shown, and the open note chosen from it
  useEffect(() => {
    if (loading || creating) return;
    const next = displayedNotes({ notes: loaded, tab, userId, search: searchRaw, sortMode, leaving: new Set(leaving.keys()), openNote: openRef.current, shownOrder: displayedRef.current.map((n) => n.id) });
    if (!sameList(next, displayedRef.current)) setDisplayed(next);
    const current = openRef.current;
    if (!current && noteParam) {
      const listed = next.find((n) => n.uuid === noteParam || String(n.id) === noteParam);
      if (listed) {
        firstChoice.current = true;
        open(listed);
        return;
      }
      if (fetched.current.has(noteParam)) return;
      fetched.current.add(noteParam);
      notesApi
        .fetchNote(noteParam)
        .then((note) => {
          if (openRef.current) return;
          firstChoice.current = true;
          open(note);
        })
        .catch(() => {
          toast.error("Nota não encontrada.");
          void setParams({ note: null });
        });
      return;
    }
    // a note opened by its address stays open while the address names it
    const named = !!current && !!noteParam && current.uuid === noteParam;
    if (next.length === 0) {
      if (current && !named) setOpenNote(null);
      return;
    }
    const listed = !!current && next.some((n) => sameNote(n, current));
    if (!current || !firstChoice.current || (current.id < 0 && !listed && !dirty)) {
      firstChoice.current = true;
      open(next[0]!);
    } else if (!listed && !dirty && deletedNoteId === null && !named) {
      open(next[0]!);
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [loaded, searchRaw, tab, folder, sortMode, noteParam, leaving, loading, creating, openNote]);

  // changing folder closes the open note, but for a note that moved there itself
  const lastFolder = useRef(folder);
  const followedNote = useRef<number | null>(null);
  useEffect(() => {
    if (lastFolder.current === folder) return;
    lastFolder.current = folder;
    const followed = followedNote.current;
    followedNote.current = null;
    if (followed !== null && openRef.current?.id === followed) return;
    setOpenNote(null);
  }, [folder]);

  const rebuild = () => {
    const next = sortNotes(
      loaded.filter((n) => !leaving.has(n.id)),
      sortMode,
      { search: searchRaw, shownOrder: displayedRef.current.map((n) => n.id) },
    );
    setDisplayed(next);
    return next;
  };

  const createNote = async (folderId: number | null) => {
      void setParams({ status: "active" });
      const temp = temporaryNote({ userId: userId === undefined ? undefined : Number(userId), folderId });
      setCreating(temp.clientId!);
      // the new note is the user's choice: a list still loading must not open its first note over it
      firstChoice.current = true;
      setDisplayed((list) => sortNotes([temp, ...list], sortMode, { shownOrder: [temp.id, ...list.map((n) => n.id)] }));
      document.querySelector('[data-slot="notes-list"]')?.scrollTo({ top: 0, behavior: "smooth" });
      open(temp);
      try {
        const created = await notesApi.createNote(companyId!, folderId);
        const swap = (n: Note) => (n.clientId === temp.clientId ? { ...n, id: created.id, user_id: created.user_id, uuid: created.uuid || "-1", version: created.version } : n);
        setDisplayed((list) => list.map(swap));
        // the new note sits in the cached list at once, so the next recomputation keeps it
        moveNoteBetweenLists(queryClient, swap(temp), null, "");
        setOpenNote((current) => (current && current.clientId === temp.clientId ? swap(current) : current));
        if (openRef.current?.clientId === temp.clientId && created.uuid) void setParams({ note: created.uuid });
        // what was typed while the id was temporary, for an editor already closed
        const kept = takePendingEdits(temp.clientId);
        if (kept?.titleDirty) await notesApi.saveNoteTitle(created.id, kept.title, kept.info).catch(() => undefined);
        if (kept?.descDirty) await notesApi.saveNoteDescription(created.id, kept.content).catch(() => undefined);
        if (sortMode === "manual") await notesApi.moveNotesItem({ item_type: "note", item_id: created.id, target_folder_id: folderId, position: 0 }).catch(() => undefined);
        void invalidateNotesLists(queryClient);
        toast.success("Nota adicionada com sucesso!");
      } catch {
        const next = rebuild();
        open(next[0] ?? null);
        toast.error("Não foi possível criar a nota.");
      } finally {
        setCreating((marker) => (marker === temp.clientId ? null : marker));
      }
    };

  // the bus and the shortcut stay installed while the page is mounted and call the newest creation
  const latestCreate = useRef({ createNote, folder });
  useEffect(() => {
    latestCreate.current = { createNote, folder };
  });
  useEffect(() => registerCreateNoteHandler((folderId) => void latestCreate.current.createNote(folderId)), []);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!(event.ctrlKey || event.metaKey) || event.shiftKey || event.altKey || event.key.toLowerCase() !== "n") return;
      event.preventDefault();
      void latestCreate.current.createNote(latestCreate.current.folder);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  /** Edits reported by the editor go into the open note. */
  const editOpen = (fields: Partial<Note>) => {
    setOpenNote((current) => (current ? { ...current, ...fields, updated_at: nowIso() } : current));
  };

  const setLeavingMark = (id: number, from: NoteFilter | null) =>
    setLeaving((map) => {
      const next = new Map(map);
      if (from === null) next.delete(id);
      else next.set(id, from);
      return next;
    });

  /** Takes the note out of this tab at once; the call decides; a failure puts it back. */
  const leave = async (note: Note, options: { to: NoteFilter | null; call: () => Promise<unknown>; done: string; failed: string; openAfter: "first" | "position" }) => {
    const list = displayedRef.current;
    const index = list.findIndex((n) => n.id === note.id);
    const rest = list.filter((n) => n.id !== note.id);
    const wasOpen = openRef.current?.id === note.id;
    setLeavingMark(note.id, filter);
    setDisplayed(rest);
    moveNoteBetweenLists(queryClient, note, filter, options.to);
    let replacement: Note | null = null;
    if (wasOpen) {
      replacement = options.openAfter === "first" ? (rest[0] ?? null) : (rest[Math.min(index, rest.length - 1)] ?? null);
      open(replacement);
    }
    try {
      await options.call();
      toast.success(options.done);
    } catch {
      moveNoteBetweenLists(queryClient, note, options.to, filter);
      const back = sortNotes([note, ...rest], sortMode, { shownOrder: list.map((n) => n.id) });
      setDisplayed(back);
      if (wasOpen && openRef.current?.id === replacement?.id) open(note);
      toast.error(options.failed);
    } finally {
      setLeavingMark(note.id, null);
      void invalidateNotesLists(queryClient);
    }
  };

  /** A note back from the trash; the company's trash lists follow. */
  const restoreFromTrash = async (noteId: number) => {
    await restoreTrash.mutateAsync({ itemType: "note", items: [noteId] });
  };

  const refuseTemporary = (note: Note, message: string) => {
    if (positive(note)) return false;
    toast.error(message);
    return true;
  };

  const patchBoth = (id: number, fields: Partial<Note>) => {
    patchNoteInLists(queryClient, id, fields);
    setDisplayed((list) => list.map((n) => (n.id === id ? { ...n, ...fields } : n)));
    setOpenNote((current) => (current?.id === id ? { ...current, ...fields } : current));
  };

  const actions = {
    async pin(note: Note) {
      if (refuseTemporary(note, "Aguarde a nota ser salva antes de fixá-la.")) return;
      const before = note.pinned_at;
      const pinned = before ? null : nowIso();
      patchBoth(note.id, { pinned_at: pinned });
      setDisplayed((list) => sortNotes(list, sortMode, { shownOrder: list.map((n) => n.id) }));
      try {
        await notesApi.toggleNotePin(note.id);
        toast.success(pinned ? "Nota fixada no topo" : "Nota desafixada");
      } catch {
        patchBoth(note.id, { pinned_at: before });
        toast.error("Erro ao fixar a nota");
      } finally {
        void invalidateNotesLists(queryClient);
      }
    },
    archive(note: Note) {
      if (refuseTemporary(note, "Aguarde a nota ser salva antes de arquivá-la.")) return;
      const unarchive = tab === "archived";
      void leave(note, {
        to: unarchive ? "" : "archived",
        call: () => notesApi.toggleNoteArchive(note.id),
        done: unarchive ? "Nota desarquivada com sucesso!" : "Nota arquivada com sucesso!",
        failed: "Erro ao arquivar a nota.",
        openAfter: "first",
      });
    },
    restore(note: Note) {
      if (refuseTemporary(note, "Aguarde a nota ser salva antes de restaurá-la.")) return;
      void leave(note, { to: "", call: () => restoreFromTrash(note.id), done: "Nota restaurada com sucesso!", failed: "Não foi possível restaurar a nota.", openAfter: "first" });
    },
    remove(note: Note) {
      if (refuseTemporary(note, "Aguarde a nota ser salva antes de excluí-la.")) return;
      if (tab === "excluded") {
        void leave(note, { to: null, call: () => notesApi.deleteNoteForever(note.id), done: "Nota excluída permanentemente!", failed: "Não foi possível excluir a nota permanentemente.", openAfter: "position" });
      } else {
        void leave(note, { to: "excluded", call: () => notesApi.moveNoteToTrash(note.id), done: "Nota deletada com sucesso!", failed: "Não foi possível excluir a nota.", openAfter: "position" });
      }
    },
    async claim(note: Note) {
      if (!positive(note) || userId === undefined) return;
      const before = { is_owner: note.is_owner, user_id: note.user_id };
      patchBoth(note.id, { is_owner: true, user_id: Number(userId) });
      try {
        await notesApi.claimNote(note.id);
        void invalidateNotesLists(queryClient);
        toast.success("Você agora é o dono desta nota");
      } catch {
        patchBoth(note.id, before);
        toast.error("Não foi possível reivindicar a nota.");
      }
    },
    /** Into another folder (null: no folder) at once; out of the folder listed; the open note follows it there. */
    async moveToFolder(note: Note, folderId: number | null) {
      if (refuseTemporary(note, "Aguarde a nota ser salva antes de movê-la.")) return;
      const before = note.folder_note_id ?? null;
      if (before === folderId) return;
      const list = displayedRef.current;
      const leavesList = byFolder && folderId !== folder;
      patchBoth(note.id, { folder_note_id: folderId });
      if (leavesList) setDisplayed((shown) => shown.filter((n) => n.id !== note.id));
      try {
        await notesApi.moveNoteToFolder(note.id, folderId);
        toast.success("Nota movida com sucesso");
        if (byFolder && openRef.current?.id === note.id) {
          followedNote.current = note.id;
          void setParams({ folder: folderId });
        }
      } catch {
        patchBoth(note.id, { folder_note_id: before });
        if (leavesList) setDisplayed(list);
        toast.error("Erro ao mover nota");
      } finally {
        void invalidateNotesLists(queryClient);
      }
    },
    /** The manual order: the note is shown at once where it was dropped, then the service is told its new index. */
    reorder(draggedId: number, targetId: number, after: boolean) {
      const next = reorderNotes(displayedRef.current, draggedId, targetId, after);
      const index = next.findIndex((n) => n.id === draggedId);
      if (index === -1 || draggedId <= 0) return;
      setDisplayed(next);
      notesApi
        .moveNotesItem({ item_type: "note", item_id: draggedId, target_folder_id: next[index]!.folder_note_id ?? null, position: index })
        .then(() => invalidateNotesLists(queryClient))
        .catch(() => {
          toast.error("Erro ao reordenar a nota");
          void queryClient.invalidateQueries({ queryKey: ["notes", "infinite"] });
        });
    },
    async recoverDeleted(note: Note) {
      try {
        await restoreFromTrash(note.id);
        setDeletedNoteId(null);
        void invalidateNotesLists(queryClient);
        toast.success("Nota recuperada com sucesso!");
      } catch {
        toast.error("Não foi possível recuperar a nota.");
      }
    },
  };

  /** Puts outside content into the open note and rebuilds its editor. */
  const applyRemote = async (noteId: number, content: RemoteContent | undefined) => {
      dropNoteHistory(noteId);
      if (content) {
        setOpenNote((current) =>
          current?.id === noteId ? { ...current, ...(content.title !== undefined ? { title: content.title } : {}), ...(content.description !== undefined ? { description: asText(content.description) } : {}) } : current,
        );
        setGeneration((g) => g + 1);
        return;
      }
      try {
        const fresh = await notesApi.fetchNote(noteId);
        const owner = { user_id: fresh.user_id, is_owner: fresh.is_owner ?? fresh.user_id === Number(userId) };
        setOpenNote((current) => (current?.id === noteId ? { ...current, title: fresh.title, description: fresh.description, info: fresh.info, updated_at: fresh.updated_at, version: fresh.version, ...owner } : current));
        patchBoth(noteId, owner);
        setGeneration((g) => g + 1);
      } catch {
        void queryClient.invalidateQueries({ queryKey: ["note", noteId] });
      }
    };

  const onRemoteUpdated = (noteId: number, content: RemoteContent | undefined) => {
      if (dirty && content) {
        setPendingRemote({ id: noteId, content });
        toast.info("Esta nota foi atualizada por outra pessoa.");
      } else void applyRemote(noteId, content);
    };

  // a remote update waits for the editor to hold nothing unsaved
  const latestApply = useRef(applyRemote);
  useEffect(() => {
    latestApply.current = applyRemote;
  });
  useEffect(() => {
    if (dirty || !pendingRemote || openRef.current?.id !== pendingRemote.id) return;
    const { id, content } = pendingRemote;
    setPendingRemote(null);
    void latestApply.current(id, content);
  }, [dirty, pendingRemote]);

  const onRemoteDeleted = (noteId: number) => {
    setDeletedNoteId(noteId);
    toast.warning("Esta nota foi deletada por outra pessoa.");
  };

  const onVersionConflict = (next: NoteVersionConflict) => {
    setConflict(next);
    toast.error("Esta nota foi editada por outra pessoa.");
  };

  const reload = () => {
    const current = openRef.current;
    if (!current || !conflict) return;
    dropNoteHistory(current.id);
    setPendingRemote(null);
    setOpenNote({ ...current, title: conflict.title ?? current.title, description: asText(conflict.description), version: conflict.current_version });
    setConflict(null);
    setGeneration((g) => g + 1);
  };

  const rebuildEditor = () => setGeneration((g) => g + 1);

  const setTab = (next: NoteTab) => {
    void setParams({ status: next, folder: null });
  };

  return {
    userId: userId === undefined ? undefined : Number(userId),
    companyId,
    companyUuid,
    tab,
    setTab,
    folder,
    setFolder: (id: number | null) => void setParams({ folder: id }),
    searchRaw,
    search,
    setSearch,
    sortMode,
    setSortMode: (mode: NoteSortMode) => {
      setSortMode(mode);
      saveStyle({ sort_mode: mode });
    },
    setView: (noFolder: boolean) => {
      void setParams({ status: noFolder ? "no_folder" : "active", folder: null });
      saveStyle({ no_folder_filter: noFolder });
    },
    displayed,
    loading,
    folders: tree.data?.folders ?? [],
    hasMore: !!source.hasNextPage,
    loadMore: () => {
      if (source.hasNextPage && !source.isFetchingNextPage) void source.fetchNextPage();
    },
    openNote,
    open,
    createNote,
    editOpen,
    deletedNoteId,
    conflict,
    onVersionConflict,
    reload,
    dirty,
    setDirty,
    generation,
    rebuildEditor,
    onRemoteUpdated,
    onRemoteDeleted,
    actions,
  };
}

export type NotesPageState = ReturnType<typeof useNotesPage>;
