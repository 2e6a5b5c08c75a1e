import { DndPlugin, useDraggable, useDropLine } from "@platejs/dnd";
import { expandListItemsWithChildren } from "@platejs/list";
import { addOnContextMenu, BlockMenuPlugin, BlockSelectionPlugin, useBlockSelected } from "@platejs/selection/react";
import { KEYS, PathApi, type Path, type TElement } from "platejs";
import { useEditorRef, useReadOnly, type PlateEditor } from "platejs/react";
import { GripVertical, Plus } from "lucide-react";
import type { MouseEvent, ReactNode } from "react";
import { DndProvider } from "react-dnd";
import { HTML5Backend } from "react-dnd-html5-backend";
import { cn } from "../../../core/ui";
import { insertMedia } from "../media/insert-media";
import { useChunkNear } from "../chunk-near";

const CONTAINERS = new Set<string>([KEYS.column, KEYS.td, KEYS.th]);
const NOT_SELECTABLE = new Set<string>([KEYS.column, KEYS.codeLine, KEYS.td]);

/** Which blocks take a grip: top-level ones and those right inside a column or a table cell. */
function takesGrip(editor: PlateEditor, element: TElement, path: Path): boolean {
  if (CONTAINERS.has(element.type) || element.type === KEYS.tr) return false;
  if (path.length === 1) return true;
  const parent = editor.api.parent(path)?.[0] as TElement | undefined;
  return !!parent && CONTAINERS.has(parent.type);
}

/** What pressing a grip moves: the selected blocks holding it, else the text selection's, else the block; list items take their deeper items. */
function blocksToMove(editor: PlateEditor, element: TElement): string[] {
  const selection = editor.getApi(BlockSelectionPlugin).blockSelection;
  const id = String(element.id);
  let entries = selection.has(id) ? selection.getNodes({ sort: true }) : [];
  if (entries.length === 0 && editor.selection) {
    const texts = editor.api.blocks({ mode: "highest" });
    if (texts.some(([node]) => node.id === id)) entries = texts as typeof entries;
  }
  if (entries.length === 0) entries = [editor.api.node<TElement & { id: string }>({ id, at: [] })!];
  const expanded = expandListItemsWithChildren(editor, entries as never) as Array<[TElement, Path]>;
  return expanded.map(([node]) => String(node.id));
}

function EditableGutter({ element, path }: { element: TElement; path: Path }) {
  const editor = useEditorRef();
  const selected = useBlockSelected();
  const { isDragging, nodeRef, handleRef } = useDraggable({ element });
  const { dropLine } = useDropLine();
  const inColumnOrTop = path.length === 1 || (editor.api.parent(path)?.[0] as TElement | undefined)?.type === KEYS.column;

  const press = () => {
    const ids = blocksToMove(editor, element);
    const api = editor.getApi(BlockSelectionPlugin).blockSelection;
    if (!api.has(String(element.id))) editor.tf.deselect();
    api.set(ids);
    editor.setOption(DndPlugin, "draggingId", ids);
  };
  const add = (above: boolean) => {
    editor.getApi(BlockSelectionPlugin).blockSelection.clear();
    const at = above ? path : PathApi.next(path);
    editor.tf.insertNodes({ type: KEYS.p, children: [{ text: "" }] }, { at, select: true });
    editor.tf.focus();
    editor.tf.insertText("/");
  };

  return (
    <span
      ref={(node) => {
        nodeRef.current = (node?.parentElement as HTMLDivElement | null) ?? null;
      }}
      contentEditable={false}
      data-slot="block-chrome"
      className={cn("absolute inset-0 block select-none [pointer-events:none]", isDragging && "opacity-50")}
    >
      <span data-slot="block-gutter" className="pointer-events-auto absolute -left-14 top-0 h-6 items-center gap-0.5" style={{ marginTop: "calc(max(0px, (1lh - 24px) / 2))" }}>
        {inColumnOrTop && (
          <button type="button" data-slot="block-add" aria-label="Click to add below" title={"Click to add below\nOption-click to add above"} onClick={(event) => add(event.altKey)} className="grid size-6 place-items-center rounded text-muted-foreground hover:bg-muted">
            <Plus className="size-4" />
          </button>
        )}
        <button
          type="button"
          ref={handleRef}
          data-slot="block-grip"
          aria-label="Drag to move"
          title={"Drag to move\nClick to open menu"}
          onMouseDown={press}
          onClick={(event) => {
            if (event.shiftKey) return;
            editor.getApi(BlockMenuPlugin).blockMenu.showContextMenu(String(element.id), { x: event.clientX - 240, y: event.clientY });
          }}
          className="grid h-6 w-4 cursor-grab place-items-center rounded text-muted-foreground hover:bg-muted"
        >
          <GripVertical className="size-4" />
        </button>
      </span>
      {selected && <span data-slot="block-selected" className="absolute inset-0 block rounded-sm bg-[var(--color-vorn)]/10" />}
      {dropLine && <span data-slot="drop-line" className={cn("absolute inset-x-0 block h-0.5 bg-[var(--color-vorn)]", dropLine === "top" ? "-top-px" : "-bottom-px")} />}
    </span>
  );
}

function GutterInside({ editor, element, path }: { editor: PlateEditor; element: TElement; path: Path }) {
  const readOnly = useReadOnly();
  const near = useChunkNear();
  if (readOnly || !near || !element.id || !takesGrip(editor, element, path)) return null;
  return <EditableGutter element={element} path={path} />;
}

/** What every selectable block carries: its class, and a right-click that selects it before the menu opens. */
function selectableProps({ editor, element }: { editor: PlateEditor; element?: TElement }) {
  if (!element || !editor.getApi(BlockSelectionPlugin).blockSelection.isSelectable(element, [])) return {};
  return { className: "slate-selectable", onContextMenu: (event: MouseEvent<HTMLDivElement>) => addOnContextMenu(editor, { element, event }) };
}

const withGutterInside = (props: { editor: PlateEditor; element: TElement; path: Path }) => <GutterInside {...props} />;

function DragProvider({ children }: { children: ReactNode }) {
  return <DndProvider backend={HTML5Backend}>{children}</DndProvider>;
}

/** Block selection, the grips with their "+" and dragging blocks to another place. */
export const blockChromeKit = [
  BlockSelectionPlugin.extend({
    // the plugin's own props read the element, its path and the plugin through three store hooks per block;
    // the answer needs none of them
    inject: { nodeProps: { transformProps: selectableProps } },
  }).configure({
    // Mod+A keeps selecting the text, as the hosts' clearing relies on
    options: { enableContextMenu: true, disableSelectAll: true, isSelectable: (element) => !NOT_SELECTABLE.has(element.type) },
  }),
  BlockMenuPlugin,
  DndPlugin.configure({
    options: {
      enableScroller: true,
      onDropFiles: ({ editor, dragItem, target }) => insertMedia(editor, dragItem.files, { at: target, nextBlock: false }),
    },
    // the grips sit inside each block (no wrapper), so the blocks stay siblings in the page
    render: { belowRootNodes: withGutterInside, aboveSlate: DragProvider },
  }),
];
