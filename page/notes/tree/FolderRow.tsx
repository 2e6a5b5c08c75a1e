import { useDraggable, useDroppable } from "@dnd-kit/core";
import { ChevronRight, Folder, FolderOpen, MoreHorizontal } from "lucide-react";
import { useState, type DragEvent, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger } from "../../core/ui";
import type { FolderNote } from "../api/note-records";
import { DEEPEST_FOLDER } from "./notes-style";
import { carriesNote } from "./note-drop";

export type FolderAction = "open" | "edit" | "subfolder" | "move" | "delete";
export type DropIndicator = "before" | "after" | "nest" | null;

/** A folder's mark: its emoji, else a dot of its colour, else an open or closed folder. */
export function FolderMark({ folder, open }: { folder: Pick<FolderNote, "emoji" | "color">; open: boolean }) {
  if (folder.emoji) return <span className="w-4 shrink-0 text-center text-sm leading-none">{folder.emoji}</span>;
  if (folder.color) return <span className="mx-1 size-2.5 shrink-0 rounded-full" style={{ backgroundColor: folder.color }} />;
  const Icon = open ? FolderOpen : Folder;
  return <Icon className="size-4 shrink-0 text-muted-foreground" aria-hidden="true" />;
}

/** Row indent: 8 px at the root, then 18 px per level from 16. */
export const rowIndent = (depth: number) => (depth === 0 ? 8 : 16 + (depth - 1) * 18);

interface FolderRowProps {
  folder: FolderNote;
  depth: number;
  count: number;
  selected: boolean;
  expanded: boolean;
  collapsed: boolean;
  indicator: DropIndicator;
  onSelect(): void;
  onToggle(): void;
  onAction(action: FolderAction): void;
  onNoteDrop(data: DataTransfer): void;
  children?: ReactNode;
}

/** One folder of the tree: a drag handle for folders and a drop target for notes of the list. */
export function FolderRow({ folder, depth, count, selected, expanded, collapsed, indicator, onSelect, onToggle, onAction, onNoteDrop }: FolderRowProps) {
  const { t } = useTranslation();
  const id = `folder_${folder.id}`;
  const drag = useDraggable({ id });
  const drop = useDroppable({ id });
  const [menuOpen, setMenuOpen] = useState(false);
  const [noteOver, setNoteOver] = useState(false);
  const hasChildren = folder.children.length > 0;
  const noteDrag = (event: DragEvent) => {
    if (!carriesNote([...event.dataTransfer.types])) return false;
    event.preventDefault();
    event.dataTransfer.dropEffect = "move";
    return true;
  };
  return (
    <div
      ref={(node) => {
        drag.setNodeRef(node);
        drop.setNodeRef(node);
      }}
      data-slot="notes-tree-folder"
      data-folder-id={folder.id}
      data-depth={depth}
      data-selected={selected || undefined}
      data-drop={indicator ?? (noteOver ? "nest" : undefined)}
      title={collapsed ? folder.name : undefined}
      className={cn(
        "group relative flex h-8 items-center gap-1.5 rounded-md pr-1 text-sm hover:bg-accent",
        selected && "bg-accent font-medium",
        drag.isDragging && "invisible",
        (indicator === "nest" || noteOver) && "bg-primary/10 ring-1 ring-primary",
        indicator === "before" && "before:absolute before:inset-x-1 before:top-0 before:h-0.5 before:bg-primary",
        indicator === "after" && "after:absolute after:inset-x-1 after:bottom-0 after:h-0.5 after:bg-primary",
      )}
      style={{ paddingLeft: collapsed ? 8 : rowIndent(depth) }}
      onContextMenu={(event) => {
        event.preventDefault();
        setMenuOpen(true);
      }}
      onDragOver={(event) => {
        if (noteDrag(event)) setNoteOver(true);
      }}
      onDragLeave={() => setNoteOver(false)}
      onDrop={(event) => {
        if (!noteDrag(event)) return;
        setNoteOver(false);
        onNoteDrop(event.dataTransfer);
      }}
    >
      <button type="button" className="flex min-w-0 flex-1 items-center gap-2 text-left" onClick={onSelect} {...drag.attributes} {...drag.listeners}>
        <FolderMark folder={folder} open={expanded} />
        {!collapsed && <span className="truncate">{folder.name}</span>}
      </button>
      {!collapsed && (
        <>
          <span data-slot="notes-tree-count" className={cn("text-xs text-muted-foreground group-hover:hidden", menuOpen && "hidden")}>
            {count}
          </span>
          <DropdownMenu open={menuOpen} onOpenChange={setMenuOpen}>
            <DropdownMenuTrigger
              aria-label={`Opções da pasta ${folder.name}`}
              className={cn("size-6 shrink-0 items-center justify-center rounded text-muted-foreground hover:bg-background", menuOpen ? "flex" : "hidden group-hover:flex")}
              onPointerDown={(event) => event.stopPropagation()}
            >
              <MoreHorizontal className="size-4" aria-hidden="true" />
            </DropdownMenuTrigger>
            <DropdownMenuContent align="start" data-slot="notes-tree-menu">
              <DropdownMenuItem onSelect={() => onAction("open")}>{t("notes.open", " Abrir")}</DropdownMenuItem>
              <DropdownMenuItem onSelect={() => onAction("edit")}>{t("notes.edit", " Editar")}</DropdownMenuItem>
              {depth < DEEPEST_FOLDER && <DropdownMenuItem onSelect={() => onAction("subfolder")}>{t("notes.new_subfolder", "Nova subpasta")}</DropdownMenuItem>}
              <DropdownMenuItem onSelect={() => onAction("move")}>{t("move_text", "Mover")}</DropdownMenuItem>
              <DropdownMenuSeparator />
              <DropdownMenuItem variant="destructive" onSelect={() => onAction("delete")}>
                {t("notes.delete_folder_text", "Excluir")}
              </DropdownMenuItem>
            </DropdownMenuContent>
          </DropdownMenu>
          {hasChildren && (
            <button type="button" aria-label={expanded ? "Recolher" : "Expandir"} aria-expanded={expanded} onClick={onToggle} className="flex size-5 items-center justify-center rounded hover:bg-background">
              <ChevronRight className={cn("size-3.5 transition-transform", expanded && "rotate-90")} aria-hidden="true" />
            </button>
          )}
        </>
      )}
    </div>
  );
}
