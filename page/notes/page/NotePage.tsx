import { ArrowUpDown, Check, Plus, Search } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { Corfirm } from "../../core/components";
import { useUserChannel } from "../../core/push";
import {
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  Input,
  cn,
} from "../../core/ui";
import { openCreateTaskDialog } from "../../cards";
import { MoveToFolderDialog } from "../../environments";
import { PageTitle, useScrollRestore } from "../../layout";
import type { Note, NoteSortMode } from "../api/note-records";
import type { NoteEventPayload } from "../data/note-realtime";
import { mayDropOn, type NoteTab } from "../list/note-list";
import { exportNote } from "../export/export-note";
import { NoteCard } from "./NoteCard";
import type { NoteMenuHandlers } from "./NoteMenu";
import { NotePane } from "./NotePane";
import { ShareNoteDialog } from "./ShareNoteDialog";
import { useNotesPage } from "./use-notes-page";

const TABS: { tab: NoteTab; label: string }[] = [
  { tab: "active", label: "Notas" },
  { tab: "pinned", label: "Notas fixadas" },
  { tab: "shared", label: "Compartilhadas" },
  { tab: "archived", label: "Arquivadas" },
  { tab: "excluded", label: "Excluído" },
];

const SORTS: { mode: NoteSortMode; label: string }[] = [
  { mode: "manual", label: "Personalizada" },
  { mode: "recent", label: "Mais recentes" },
  { mode: "oldest", label: "Mais antigas" },
  { mode: "title_asc", label: "Título (A–Z)" },
  { mode: "title_desc", label: "Título (Z–A)" },
];

const EMPTY: Record<string, [string, string]> = {
  archived: ["Nenhuma Nota Arquivada", "Todas as suas notas arquivadas serão exibidas aqui"],
  excluded: ["Nenhuma Nota Excluida", "Todas as suas notas excluidas serão exibidas aqui."],
  pinned: ["Nenhuma nota fixada", "Fixe notas pelo menu (…) para vê-las aqui, no topo de todas as pastas."],
  other: ["Nenhuma Nota ainda", "Você ainda não criou nenhuma nota. Comece criando a sua primeira nota."],
};

/** The company's notes page: the list on the left, the open note on the right. */
/**
 * The task dialog with the note's title and body; "Criar tarefa e apagar a nota"
 * sends the note to the trash once the task exists.
 */
function taskFromNote(note: Note, trashNote: () => void) {
  const body = note.description ?? "";
  let rich = false;
  try {
    rich = Array.isArray(JSON.parse(body));
  } catch {
    rich = false;
  }
  openCreateTaskDialog({
    initialTitle: note.title ?? "",
    ...(rich ? { initialContent: body } : { initialDescription: body }),
    noteActions: true,
    onCreated: ({ deleteNote }) => {
      if (deleteNote) trashNote();
    },
  });
}

export default function NotePage() {
  const page = useNotesPage();
  const { openNote, tab, displayed } = page;
  const [sharing, setSharing] = useState<Note | null>(null);
  const [deleting, setDeleting] = useState<Note | null>(null);
  const [moving, setMoving] = useState<Note | null>(null);
  const [dragged, setDragged] = useState<Note | null>(null);
  const drag = {
    start: setDragged,
    end: () => setDragged(null),
    accepts: (target: Note) => !!dragged && mayDropOn(dragged, target, page.sortMode),
    drop: (target: Note, after: boolean) => {
      if (dragged) page.actions.reorder(dragged.id, target.id, after);
      setDragged(null);
    },
  };
  const listRef = useRef<HTMLDivElement | null>(null);
  const sentinel = useRef<HTMLDivElement | null>(null);
  useScrollRestore(page.companyUuid ? `noteslist:${page.companyUuid}` : null, listRef);

  // the next page loads as the end of the list comes near
  const { loadMore, hasMore } = page;
  useEffect(() => {
    const target = sentinel.current;
    if (!target || !hasMore) return;
    const watcher = new IntersectionObserver((entries) => entries.some((e) => e.isIntersecting) && loadMore(), { root: listRef.current, rootMargin: "600px" });
    watcher.observe(target);
    return () => watcher.disconnect();
  }, [loadMore, hasMore, displayed.length]);

  // what others do to the open note
  const openId = openNote?.id ?? 0;
  const forOpen = (raw: unknown, run: (payload: NoteEventPayload) => void) => {
    const payload = (raw ?? {}) as NoteEventPayload;
    if (openId <= 0 || Number(payload.note_id) !== openId || Number(payload.actor_id) === page.userId) return;
    run(payload);
  };
  const updated = (raw: unknown) => forOpen(raw, (p) => page.onRemoteUpdated(openId, p.content));
  const deleted = (raw: unknown) => forOpen(raw, () => page.onRemoteDeleted(openId));
  useUserChannel(page.userId, { "note.updated": updated, ".note.updated": updated, "note.deleted": deleted, ".note.deleted": deleted });

  const handlers: NoteMenuHandlers = {
    pin: (note) => void page.actions.pin(note),
    archive: page.actions.archive,
    restore: page.actions.restore,
    askDelete: setDeleting,
    claim: (note) => void page.actions.claim(note),
    share: setSharing,
    move: setMoving,
    createTask: (note) => taskFromNote(note, () => page.actions.remove(note)),
    exportAs: (note, kind) => void exportNote(note, kind),
  };

  const step = (index: number, direction: 1 | -1) => {
    const next = displayed[index + direction];
    if (!next) return;
    page.open(next);
    requestAnimationFrame(() => listRef.current?.querySelector<HTMLElement>(`[data-note-id="${next.id}"]`)?.focus());
  };

  const [emptyTitle, emptyText] = EMPTY[tab] ?? EMPTY.other!;

  return (
    <div data-slot="notes-page" className="flex min-h-0 flex-1">
      <PageTitle>Notas | Vorn</PageTitle>
      <aside className="flex w-[340px] shrink-0 flex-col border-r border-gray-200 dark:border-white/10">
        <div className="flex items-center gap-2 px-4 pt-4">
          <h1 className="font-display mr-auto text-lg font-bold">Notas</h1>
          <DropdownMenu>
            <DropdownMenuTrigger asChild>
              <Button size="icon-sm" variant={tab === "no_folder" ? "secondary" : "ghost"} title="Ordenar / filtrar notas" aria-label="Ordenar / filtrar notas" aria-pressed={tab === "no_folder"}>
                <ArrowUpDown />
              </Button>
            </DropdownMenuTrigger>
            <DropdownMenuContent align="end">
              <DropdownMenuLabel>Ordenação</DropdownMenuLabel>
              {SORTS.map(({ mode, label }) => (
                <DropdownMenuItem key={mode} onSelect={() => page.setSortMode(mode)}>
                  <Check className={cn(page.sortMode === mode ? "opacity-100" : "opacity-0")} />
                  {label}
                </DropdownMenuItem>
              ))}
              <DropdownMenuSeparator />
              <DropdownMenuLabel>Visualização</DropdownMenuLabel>
              <DropdownMenuItem onSelect={() => page.setView(false)}>
                <Check className={cn(tab !== "no_folder" ? "opacity-100" : "opacity-0")} />
                Em Notas + Pastas
              </DropdownMenuItem>
              <DropdownMenuItem onSelect={() => page.setView(true)}>
                <Check className={cn(tab === "no_folder" ? "opacity-100" : "opacity-0")} />
                Apenas em Notas
              </DropdownMenuItem>
            </DropdownMenuContent>
          </DropdownMenu>
          <Button size="sm" data-slot="notes-new" onClick={() => void page.createNote(page.folder)}>
            <Plus />
            Novo
          </Button>
        </div>
        <div className="relative px-4 pt-3">
          <Search className="pointer-events-none absolute top-1/2 left-6 mt-1.5 size-4 -translate-y-1/2 text-gray-400" />
          <Input data-slot="notes-search" value={page.searchRaw} onChange={(e) => page.setSearch(e.target.value)} placeholder="Buscar notas" aria-label="Buscar notas" className="pl-8" />
        </div>
        <nav data-slot="notes-tabs" className="flex flex-wrap gap-1 px-4 pt-3" aria-label="Abas de notas">
          {TABS.map(({ tab: value, label }) => (
            <button
              key={value}
              type="button"
              data-tab={value}
              aria-current={tab === value ? "page" : undefined}
              onClick={() => page.setTab(value)}
              className={cn("rounded-full px-2.5 py-1 text-xs font-medium text-gray-600 hover:bg-gray-100 dark:text-gray-300", tab === value && "bg-vorn text-white hover:bg-vorn")}
            >
              {label}
            </button>
          ))}
        </nav>
        <div
          ref={listRef}
          data-slot="notes-list"
          className="mt-2 min-h-0 flex-1 overflow-y-auto px-2 pb-4"
          onScroll={(event) => {
            const el = event.currentTarget;
            if (el.scrollTop > (el.scrollHeight - el.clientHeight) * 0.6) loadMore();
          }}
        >
          {displayed.map((note, index) => (
            <NoteCard
              key={note.clientId ?? note.id}
              note={note}
              selected={!!openNote && (openNote.id === note.id || (!!note.clientId && openNote.clientId === note.clientId))}
              tab={tab}
              search={page.search}
              userId={page.userId}
              folders={page.folders}
              folderListed={page.folder !== null}
              handlers={handlers}
              onOpen={() => page.open(note)}
              onStep={(direction) => step(index, direction)}
              drag={drag}
            />
          ))}
          <div ref={sentinel} aria-hidden="true" />
        </div>
      </aside>
      <main className="flex min-w-0 flex-1 flex-col">
        {page.loading ? (
          <p className="m-auto text-sm text-gray-400">Loading content</p>
        ) : openNote ? (
          <NotePane
            note={openNote}
            search={page.search}
            tab={tab}
            userId={page.userId}
            companyId={page.companyId}
            generation={page.generation}
            deleted={page.deletedNoteId === openNote.id}
            conflict={page.conflict}
            handlers={handlers}
            onRecover={() => void page.actions.recoverDeleted(openNote)}
            onReload={page.reload}
            onEdit={page.editOpen}
            onDirtyChange={page.setDirty}
            onVersionConflict={page.onVersionConflict}
            onContentDrift={page.rebuildEditor}
          />
        ) : (
          <div data-slot="notes-empty" className="m-auto flex max-w-sm flex-col items-center gap-2 text-center">
            <h2 className="font-display text-lg font-semibold">{emptyTitle}</h2>
            <p className="text-sm text-gray-500">{emptyText}</p>
            {tab === "active" && (
              <Button size="sm" className="mt-2" onClick={() => void page.createNote(page.folder)}>
                <Plus />
                Novo
              </Button>
            )}
          </div>
        )}
      </main>
      {sharing && page.companyId !== undefined && (
        <ShareNoteDialog note={sharing} tab={tab} userId={page.userId} companyId={page.companyId} companyUuid={page.companyUuid} onClose={() => setSharing(null)} />
      )}
      <MoveToFolderDialog
        open={!!moving}
        onOpenChange={(isOpen) => !isOpen && setMoving(null)}
        title="Mover nota"
        folders={page.folders}
        onConfirm={(folderId) => {
          if (moving) void page.actions.moveToFolder(moving, folderId);
          setMoving(null);
        }}
      />
      <Corfirm
        isOpen={!!deleting}
        setIsOpen={(isOpen) => !isOpen && setDeleting(null)}
        onCancel={() => setDeleting(null)}
        onConfirm={() => {
          if (deleting) page.actions.remove(deleting);
          setDeleting(null);
        }}
        title="Tem certeza que deseja apagar a nota selecionada?"
        itemName={deleting?.title?.trim() || "Sem nome"}
      />
    </div>
  );
}
