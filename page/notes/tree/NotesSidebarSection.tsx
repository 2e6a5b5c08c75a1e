import { DndContext, DragOverlay, PointerSensor, pointerWithin, useDroppable, useSensor, useSensors, type DragEndEvent, type DragMoveEvent, type DragStartEvent } from "@dnd-kit/core";
import { useQueryClient } from "@tanstack/react-query";
import { ChevronDown, Plus } from "lucide-react";
import { useMemo, useRef, useState, type DragEvent, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useLocation, useNavigate, useSearchParams } from "react-router";
import { useAuth } from "../../auth";
import { useEnterpriseContext } from "../../companies";
import { useSidebar } from "../../core/sidebar";
import { cn, ContextMenu, ContextMenuContent, ContextMenuItem, ContextMenuTrigger, toast } from "../../core/ui";
import { useScrollRestore } from "../../layout";
import { notesApi } from "../api/notes-api";
import type { FolderNote, NotesListPage } from "../api/note-records";
import { requestCreateNote } from "../data/create-note-bus";
import { noteKeys } from "../data/note-keys";
import { useNotesList } from "../data/note-queries";
import { FolderDialogs, type FolderDialog } from "./FolderDialogs";
import { FolderMark, FolderRow, type DropIndicator, type FolderAction } from "./FolderRow";
import { writeNotesStyle, useMoveNoteToFolder, useSaveNotesStyle } from "./folder-mutations";
import { carriesNote, droppedNoteId, moveNoteInLists } from "./note-drop";
import { moveFolderInTree, nests, notesBelow, orderedFolders, planFolderDrop, walkFolders, folderKey, type DropTarget } from "./notes-style";

const ROOT_ZONE = "notes-root";
const TREE_KEY = noteKeys.list("", "mine");

type View = "active" | "pinned" | "shared" | "archived" | "excluded";

/** The notes area's part of the sidebar: the note views with their counts and the person's folder tree. */
export function NotesSidebarSection() {
  const { t } = useTranslation();
  const userId = useAuth().user?.id;
  const { enterprise } = useEnterpriseContext();
  const companyId = enterprise?.id;
  const companyUuid = enterprise?.uuid ?? "";
  const { state, isMobile } = useSidebar();
  const collapsed = state === "collapsed" && !isMobile;
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const [params] = useSearchParams();
  const onNotesPage = pathname.includes("/notes");
  const status = onNotesPage ? (params.get("status") ?? "active") : null;
  const selectedFolder = onNotesPage && params.get("folder") ? Number(params.get("folder")) : null;
  const client = useQueryClient();

  const tree = useNotesList(userId, companyId, { scope: "mine" });
  const pinned = useNotesList(userId, companyId, { filterData: "pinned", scope: "mine" });
  const shared = useNotesList(userId, companyId, { scope: "shared" });
  const archived = useNotesList(userId, companyId, { filterData: "archived", scope: "mine" });
  const list = tree.data ?? null;
  const style = useMemo(() => list?.my_notes_style ?? {}, [list]);
  const saveStyle = useSaveNotesStyle("", "mine");
  const moveNote = useMoveNoteToFolder();

  const scroller = useRef<HTMLDivElement>(null);
  useScrollRestore(companyUuid ? `notestree:${companyUuid}` : null, scroller);

  const [foldersOpen, setFoldersOpen] = useState(true);
  const [dialog, setDialog] = useState<FolderDialog>(null);
  const [toggled, setToggled] = useState<Map<number, boolean>>(new Map());
  const places = useMemo(() => walkFolders(list?.folders ?? []), [list]);
  // a folder starts open when it is, or holds, the selected folder
  const holdsSelected = useMemo(() => {
    const open = new Set<number>();
    for (let at = places.find((p) => p.folder.id === selectedFolder); at; at = at.parent ? places.find((p) => p.folder.id === at!.parent!.id) : undefined) open.add(at.folder.id);
    return open;
  }, [places, selectedFolder]);
  const isExpanded = (id: number) => toggled.get(id) ?? holdsSelected.has(id);

  const go = (query: Record<string, string>) => navigate(`/c/${companyUuid}/notes?${new URLSearchParams(query).toString()}`);
  const openView = (view: View) => go({ status: view });
  const openFolder = (folder: FolderNote) => {
    setToggled((map) => new Map(map).set(folder.id, true));
    go({ status: "active", folder: String(folder.id) });
  };
  const newNote = () => {
    if (!onNotesPage) navigate(`/c/${companyUuid}/notes`);
    requestCreateNote(null);
  };

  const dropNote = (data: DataTransfer, folderId: number | null) => {
    const noteId = droppedNoteId(data);
    if (noteId === null) return;
    moveNoteInLists(client, noteId, folderId);
    moveNote.mutate(
      { note_id: noteId, folder_note_id: folderId },
      { onError: () => toast.error(t("notes.note_move_error", "Erro ao mover nota")) },
    );
  };

  // dragging folders in the tree
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 8 } }));
  const [dragging, setDragging] = useState<FolderNote | null>(null);
  const [indicator, setIndicator] = useState<{ id: string; mode: DropIndicator } | null>(null);
  const pointerY = useRef(0);
  const draggedPlace = dragging ? places.find((p) => p.folder.id === dragging.id) : undefined;
  const targetOf = (event: DragMoveEvent | DragEndEvent): DropTarget | null => {
    const over = event.over;
    if (!over) return null;
    if (over.id === ROOT_ZONE) return { kind: "root" };
    const start = event.activatorEvent as PointerEvent | null;
    pointerY.current = (start?.clientY ?? 0) + event.delta.y;
    const pointer = over.rect.height > 0 ? (pointerY.current - over.rect.top) / over.rect.height : 0.5;
    return { kind: "folder", id: Number(String(over.id).slice("folder_".length)), pointer };
  };
  const onDragStart = (event: DragStartEvent) => setDragging(places.find((p) => folderKey(p.folder.id) === event.active.id)?.folder ?? null);
  const onDragMove = (event: DragMoveEvent) => {
    const target = targetOf(event);
    if (!target || target.kind === "root" || target.id === dragging?.id) return setIndicator(null);
    setIndicator({ id: folderKey(target.id), mode: nests(target.pointer) ? "nest" : target.pointer < 0.5 ? "before" : "after" });
  };
  const endDrag = () => {
    setDragging(null);
    setIndicator(null);
  };
  const onDragEnd = (event: DragEndEvent) => {
    const target = targetOf(event);
    const draggedId = dragging?.id;
    endDrag();
    if (!target || !list || draggedId === undefined) return;
    if (target.kind === "folder" && target.id === draggedId) return;
    const plan = planFolderDrop(list, style, draggedId, target);
    if (plan.kind === "refused") return void toast.error(plan.message);
    const before = client.getQueryData<NotesListPage | null>(TREE_KEY);
    const folders = plan.parentChanged ? moveFolderInTree(list.folders, draggedId, plan.parentId) : list.folders;
    client.setQueryData<NotesListPage | null>(TREE_KEY, (value) => (value ? { ...value, folders } : value));
    writeNotesStyle(client, "", "mine", plan.style);
    saveStyle.mutate(plan.style, {
      onError: () => {
        client.setQueryData(TREE_KEY, before);
        if (before?.my_notes_style) writeNotesStyle(client, "", "mine", before.my_notes_style);
        toast.error("Erro ao salvar preferências das notas");
      },
    });
    if (!plan.parentChanged) return;
    notesApi.moveNotesItem({ item_type: "folder", item_id: draggedId, target_folder_id: plan.parentId, position: plan.position }).then(
      () => Promise.all([client.invalidateQueries({ queryKey: ["notes", "infinite"] }), client.invalidateQueries({ queryKey: ["notes", "folder"] })]),
      () => {
        toast.error(t("notes.item_move_error", "Erro ao mover item"));
        void client.invalidateQueries({ queryKey: ["notes"] });
      },
    );
  };

  const act = (folder: FolderNote, action: FolderAction) => {
    if (action === "open") openFolder(folder);
    else if (action === "edit") setDialog({ kind: "edit", folder });
    else if (action === "subfolder") setDialog({ kind: "create", parentId: folder.id });
    else setDialog({ kind: action, folder });
  };

  const renderLevel = (parent: FolderNote | null, depth: number): ReactNode =>
    orderedFolders(style, parent ? folderKey(parent.id) : null, parent ? { folders: parent.children, notes: parent.notes } : { folders: list?.folders ?? [], notes: list?.root_notes ?? [] }).map((folder) => {
      const rootDrag = draggedPlace?.depth === 0;
      const open = isExpanded(folder.id) && !(rootDrag && depth === 0);
      return (
        <div key={folder.id} role="treeitem" aria-expanded={folder.children.length ? open : undefined} aria-selected={selectedFolder === folder.id}>
          <FolderRow
            folder={folder}
            depth={depth}
            count={notesBelow(folder).length}
            selected={selectedFolder === folder.id && status === "active"}
            expanded={open}
            collapsed={collapsed}
            indicator={indicator?.id === folderKey(folder.id) ? indicator.mode : null}
            onSelect={() => openFolder(folder)}
            onToggle={() => setToggled((map) => new Map(map).set(folder.id, !open))}
            onAction={(action) => act(folder, action)}
            onNoteDrop={(data) => dropNote(data, folder.id)}
          />
          {open && folder.children.length > 0 && <div role="group">{renderLevel(folder, depth + 1)}</div>}
        </div>
      );
    });

  const count = (value: number | undefined, showZero = false) => (collapsed || value === undefined || (!showZero && value <= 0) ? undefined : value);
  return (
    <div ref={scroller} data-slot="notes-sidebar" className="flex min-h-0 flex-col gap-1 px-2 pb-3">
      <div className="flex items-center justify-between px-1 pt-1 group-data-[collapsible=icon]:hidden">
        <span className="text-sm font-semibold">{t("my_notes", "Minhas notas")}</span>
        <SmallButton label={t("notes.new_note_full", "Nova nota")} onClick={newNote} />
      </div>
      <ViewRow label={t("notes.all_notes", "Notas")} count={count(list?.total_notes, true)} active={status === "active" && selectedFolder === null} onOpen={() => openView("active")} onNoteDrop={(data) => dropNote(data, null)} slot="all" />
      <ViewRow label={t("notes.pinned_notes", "Notas fixadas")} count={count(pinned.data?.total_notes)} active={status === "pinned"} onOpen={() => openView("pinned")} slot="pinned" />
      <ViewRow label={t("notes.shared_text", "Compartilhadas")} count={count(shared.data?.total_notes)} active={status === "shared"} onOpen={() => openView("shared")} slot="shared" />
      <ViewRow label={t("notes.archived_text", "Arquivadas")} count={count(archived.data?.total_notes)} active={status === "archived"} onOpen={() => openView("archived")} slot="archived" />
      <ViewRow label={t("notes.deleted_text", "Excluído")} active={status === "excluded"} onOpen={() => openView("excluded")} slot="excluded" />

      <div className="mt-2 flex items-center justify-between px-1 group-data-[collapsible=icon]:hidden">
        <button type="button" aria-expanded={foldersOpen} onClick={() => setFoldersOpen((open) => !open)} className="flex items-center gap-1 text-xs font-semibold tracking-wide text-muted-foreground uppercase">
          <ChevronDown className={cn("size-3.5 transition-transform", !foldersOpen && "-rotate-90")} aria-hidden="true" />
          {t("notes.my_folders", "Minhas pastas")}
        </button>
        <SmallButton label={t("notes.new_folder", "Nova pasta")} onClick={() => setDialog({ kind: "create", parentId: null })} />
      </div>
      {foldersOpen && (
        <DndContext sensors={sensors} collisionDetection={pointerWithin} onDragStart={onDragStart} onDragMove={onDragMove} onDragEnd={onDragEnd} onDragCancel={endDrag}>
          <div role="tree" data-slot="notes-tree" aria-label={t("notes.my_folders", "Minhas pastas")}>
            {renderLevel(null, 0)}
          </div>
          {draggedPlace && draggedPlace.depth > 0 && <RootZone label="Solte aqui para mover para a raiz" />}
          <DragOverlay dropAnimation={{ duration: 150, easing: "ease-out" }}>
            {dragging && (
              <div data-slot="notes-tree-drag" className="flex h-8 items-center gap-2 rounded-md bg-background px-2 text-sm shadow-lg">
                <FolderMark folder={dragging} open={false} />
                <span className="truncate">{dragging.name}</span>
              </div>
            )}
          </DragOverlay>
        </DndContext>
      )}
      <FolderDialogs
        dialog={dialog}
        onClose={() => setDialog(null)}
        folders={list?.folders ?? []}
        onMoved={(folder, parentId) => {
          const before = client.getQueryData<NotesListPage | null>(TREE_KEY);
          client.setQueryData<NotesListPage | null>(TREE_KEY, (value) => (value ? { ...value, folders: moveFolderInTree(value.folders, folder.id, parentId) } : value));
          return () => client.setQueryData(TREE_KEY, before);
        }}
        onDeleted={(folder) => {
          if (selectedFolder === folder.id) go({ status: "active" });
        }}
      />
    </div>
  );
}

function SmallButton({ label, onClick }: { label: string; onClick(): void }) {
  return (
    <button type="button" aria-label={label} title={label} onClick={onClick} className="flex size-6 items-center justify-center rounded text-muted-foreground hover:bg-accent hover:text-foreground">
      <Plus className="size-4" aria-hidden="true" />
    </button>
  );
}

function RootZone({ label }: { label: string }) {
  const { setNodeRef, isOver } = useDroppable({ id: ROOT_ZONE });
  return (
    <div ref={setNodeRef} data-slot="notes-tree-root-zone" className={cn("mt-1 rounded-md border border-dashed px-2 py-2 text-center text-xs text-muted-foreground", isOver && "border-primary bg-primary/10 text-foreground")}>
      {label}
    </div>
  );
}

interface ViewRowProps {
  label: string;
  count?: number;
  active: boolean;
  onOpen(): void;
  onNoteDrop?(data: DataTransfer): void;
  slot: string;
}

function ViewRow({ label, count, active, onOpen, onNoteDrop, slot }: ViewRowProps) {
  const { t } = useTranslation();
  const [over, setOver] = useState(false);
  const accepts = (event: DragEvent) => {
    if (!onNoteDrop || !carriesNote([...event.dataTransfer.types])) return false;
    event.preventDefault();
    return true;
  };
  return (
    <ContextMenu>
      <ContextMenuTrigger asChild>
        <button
          type="button"
          data-slot="notes-view"
          data-view={slot}
          aria-current={active ? "page" : undefined}
          onClick={onOpen}
          onDragOver={(event) => accepts(event) && setOver(true)}
          onDragLeave={() => setOver(false)}
          onDrop={(event) => {
            if (!accepts(event)) return;
            setOver(false);
            onNoteDrop?.(event.dataTransfer);
          }}
          className={cn("flex h-8 items-center justify-between rounded-md px-2 text-left text-sm hover:bg-accent", active && "bg-accent font-medium", over && "bg-primary/10 ring-1 ring-primary")}
        >
          <span className="truncate">{label}</span>
          {count !== undefined && (
            <span data-slot="notes-view-count" className="text-xs text-muted-foreground">
              {count}
            </span>
          )}
        </button>
      </ContextMenuTrigger>
      <ContextMenuContent>
        <ContextMenuItem onSelect={onOpen}>{t("notes.open", " Abrir")}</ContextMenuItem>
      </ContextMenuContent>
    </ContextMenu>
  );
}
