import { measureElement, observeElementOffset, useVirtualizer } from "@tanstack/react-virtual";
import { ChevronsLeft, MoreHorizontal, Plus } from "lucide-react";
import { memo, useCallback, useEffect, useRef, useState, type HTMLAttributes, type CSSProperties, type KeyboardEvent, type ReactNode, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { Corfirm } from "../../core/components";
import {
  cn,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  toast,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from "../../core/ui";
import { useEnvironmentContext, useEnvironmentPermission } from "../../environments";
import { getTrashDeleteConfirmCopy } from "../../trash";
import { CardTile, TileSharedScope, tileKey, useTileArming, type BoardCardEntry, type FieldVisibilityMap } from "../tile";
import { useColumnWrites } from "./column-writes";
import { EndWatch } from "./end-watch";
import { TileSizes } from "./tile-sizes";
import { useInfiniteColumn, type LoadMore } from "./infinite-loading";
import { useNearView } from "./near-view";
import { QuickAdd } from "./QuickAdd";

/** A shown column: its `Pipeline` with the board's key and total. */
export interface BoardColumnRecord {
  id: number | string;
  uuid?: string | null;
  name: string;
  color?: string | null;
  /** The column's emoji, when it has one instead of a colour. */
  photo?: string | null;
  hide?: number | null;
  sort?: number | null;
  column_key?: string;
  total_cards?: number | null;
  is_optimistic?: boolean;
  [field: string]: unknown;
}

/** What a quick add asks the board to create. */
export interface QuickAddRequest {
  title: string;
  description: "";
  pipelineId: number | string;
  /** Given while the column itself is still being created. */
  pipelineUuid?: string;
  environmentId: number | undefined;
  environmentName: string | undefined;
  top: boolean;
  pipelineColor: string | null;
  pipelineName: string;
}

/** The column's writes; each resolves when the change is stored (or queued) and rejects on refusal. */
export interface ColumnWrites {
  rename: (column: BoardColumnRecord, name: string) => unknown;
  hide: (column: BoardColumnRecord) => Promise<unknown>;
  remove: (column: BoardColumnRecord) => Promise<unknown>;
}

/** What the drag library hands a sortable column. */
export interface ColumnDragBindings {
  setNodeRef?: (element: HTMLElement | null) => void;
  style?: CSSProperties;
  listeners?: Record<string, ((event: never) => void) | undefined>;
  attributes?: HTMLAttributes<HTMLElement>;
  isDragging?: boolean;
}

export interface BoardColumnProps {
  columnKey: string;
  column: BoardColumnRecord;
  /** The cards to draw (none while collapsed). */
  cards: BoardCardEntry[];
  collapsed: boolean;
  onToggleCollapsed: () => void;
  isCardDragActive?: boolean;
  /** The column is the drop target of the running card drag. */
  isDropTarget?: boolean;
  /** Where the drop line stands: before the tile at that index, after the last at the length. */
  dropLineIndex?: number | null;
  /** The sort option's label when the column is a drop target under a sorted board. */
  sortedDropLabel?: string | null;
  hasNextPage?: boolean;
  isFetchingNextPage?: boolean;
  onLoadMore?: LoadMore;
  onCreateCard?: (request: QuickAddRequest) => unknown;
  writes?: ColumnWrites;
  fieldVisibility?: FieldVisibilityMap;
  /** The board's tile for an entry (a sortable one during drags); a plain tile when absent. */
  renderCard?: (entry: BoardCardEntry, index: number) => ReactNode;
  /** The drop gap before the tile at an index (and after the last), drawn while a card is dragged. */
  renderGap?: (index: number) => ReactNode;
  /** Where the column starts in the board row when the row is not scrolled (see `columnLefts`). */
  left?: number;
  columnDrag?: ColumnDragBindings;
  /** The drop target of an empty body or of the collapsed column. */
  dropZoneRef?: (element: HTMLElement | null) => void;
}

export const VIRTUAL_ABOVE = 12;
/** Tiles drawn beyond each end of a long column's visible part: enough for a steady scroll, few to mount when cards pour in. */
const OVERSCAN_TILES = 3;
export const TILE_ESTIMATE_PX = 118;
export const TILE_GAP_PX = 6;
const NAME_LIMIT = 17;
const RENAME_DELAY_MS = 200;
const NO_COLOR = "#9ca3af";

/** A column name cut to 17 characters. */
export function shortColumnName(name: string): string {
  return name.length > NAME_LIMIT ? `${name.slice(0, NAME_LIMIT)}...` : name;
}

// Plain elements, not components: every column's header draws them as the board mounts.
function columnMark(column: BoardColumnRecord) {
  const emoji = (column.photo ?? "").trim();
  if (emoji) return <span aria-hidden="true" className="text-sm leading-none">{emoji}</span>;
  return <span aria-hidden="true" className="inline-block size-3 shrink-0 rounded-full" style={{ backgroundColor: column.color || NO_COLOR }} />;
}

function DropLine() {
  return <div data-slot="drop-line" aria-hidden="true" className="h-0.5 rounded-full bg-vorn" />;
}

function useColumnName(column: BoardColumnRecord) {
  const [name, setName] = useState(column.name);
  const [seen, setSeen] = useState(column.name);
  // A stored name that changes (a rename made elsewhere included) is put back. A record rebuilt with the
  // same name, as each pushed card rebuilds the board's, leaves a name being typed alone.
  if (seen !== column.name) {
    setSeen(column.name);
    setName(column.name);
  }
  return [name, setName] as const;
}

/** One column; drawn again only when its props change (the board hands stable ones). */
export const BoardColumn = memo(function BoardColumn(props: BoardColumnProps) {
  if (Number(props.column.hide ?? 0) === 1) return null;
  return props.collapsed ? <CollapsedColumn {...props} /> : <ExpandedColumn {...props} />;
});

function cardCount(column: BoardColumnRecord, loaded: number) {
  return Math.max(Number(column.total_cards ?? 0) || 0, loaded);
}

function CollapsedColumn({ column, cards, onToggleCollapsed, isCardDragActive, isDropTarget, columnDrag, dropZoneRef }: BoardColumnProps) {
  const expand = () => {
    if (!isCardDragActive) onToggleCollapsed();
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      expand();
    }
  };
  // one ref across redraws: a new one would take the drop area away and register it again each time
  const setDragNode = columnDrag?.setNodeRef;
  const ref = useCallback(
    (element: HTMLDivElement | null) => {
      setDragNode?.(element);
      dropZoneRef?.(element);
    },
    [setDragNode, dropZoneRef],
  );
  return (
    <div
      ref={ref}
      style={columnDrag?.style}
      {...columnDrag?.attributes}
      {...columnDrag?.listeners}
      data-slot="board-column"
      data-collapsed="true"
      role="button"
      tabIndex={0}
      aria-label={column.name}
      onClick={expand}
      onKeyDown={onKeyDown}
      className={cn(
        "flex h-full w-[35px] shrink-0 cursor-pointer flex-col items-center gap-2 rounded-xl bg-gray-100 py-3 dark:bg-(--d3)",
        isDropTarget && "ring-2 ring-vorn",
        columnDrag?.isDragging && "opacity-40",
      )}
    >
      {columnMark(column)}
      <span data-slot="column-count" className="text-xs font-semibold text-gray-600">
        {cardCount(column, cards.length)}
      </span>
      <span className="text-sm font-medium whitespace-nowrap text-gray-700 [writing-mode:vertical-rl]">{column.name}</span>
    </div>
  );
}

function ExpandedColumn(props: BoardColumnProps) {
  const { column, cards, columnDrag, isCardDragActive, hasNextPage = false, onCreateCard, dropZoneRef, left = 0 } = props;
  const { t } = useTranslation();
  const { environment } = useEnvironmentContext();
  const { hasMinPermission } = useEnvironmentPermission();
  const canAdd = hasMinPermission("edit");
  const canManage = hasMinPermission("complete_access");
  const [quickAdd, setQuickAdd] = useState<"top" | "bottom" | null>(null);
  const [editingName, setEditingName] = useState(false);
  const body = useRef<HTMLDivElement>(null);
  const [attachNear, near] = useNearView(isCardDragActive ?? false, left);
  const setDragNode = columnDrag?.setNodeRef;
  const sectionRef = useCallback(
    (element: HTMLElement) => {
      setDragNode?.(element);
      const detach = attachNear(element);
      return () => {
        detach();
        setDragNode?.(null);
      };
    },
    [setDragNode, attachNear],
  );

  const onScroll = useInfiniteColumn(
    body,
    {
      // a column far from view asks for nothing: it draws no tiles to scroll through
      hasNextPage: hasNextPage && near,
      isFetchingNextPage: props.isFetchingNextPage ?? false,
      isCardDragActive: isCardDragActive ?? false,
      bottomQuickAddOpen: quickAdd === "bottom",
      loadedCount: cards.length,
    },
    props.onLoadMore,
  );

  // While the bottom quick add is open the body follows its end: smoothly when it opens, at once as cards arrive.
  const bottomOpen = quickAdd === "bottom";
  useEffect(() => {
    if (bottomOpen) body.current?.scrollTo?.({ top: body.current.scrollHeight, behavior: "smooth" });
  }, [bottomOpen]);
  useEffect(() => {
    if (bottomOpen) body.current?.scrollTo?.({ top: body.current.scrollHeight });
  }, [bottomOpen, cards.length]);

  const openQuickAdd = (place: "top" | "bottom") => setQuickAdd(place);

  const save = async (title: string) => {
    const top = quickAdd === "top";
    setQuickAdd(null);
    if (!onCreateCard) return;
    try {
      await onCreateCard({
        title,
        description: "",
        pipelineId: column.id,
        ...(column.is_optimistic && column.uuid ? { pipelineUuid: column.uuid } : {}),
        environmentId: environment?.id,
        environmentName: environment?.name,
        top,
        pipelineColor: column.color ?? null,
        pipelineName: column.name,
      });
    } catch {
      toast.error("Erro ao criar tarefa");
    }
  };

  const quickAddInput = <QuickAdd color={column.color} onSave={(title) => void save(title)} onCancel={() => setQuickAdd(null)} />;
  const showNewButton = canAdd && !hasNextPage && quickAdd === null;

  return (
    <section
      ref={sectionRef}
      style={columnDrag?.style}
      data-slot="board-column"
      data-column-key={props.columnKey}
      aria-label={column.name}
      className={cn(
        "relative flex h-full max-h-full w-[300px] shrink-0 flex-col rounded-xl bg-gray-100/80 [contain:layout_style] dark:bg-(--d3)",
        columnDrag?.isDragging && "opacity-40",
      )}
    >
      <ColumnHeader
        {...props}
        canAdd={canAdd}
        canManage={canManage}
        editingName={editingName}
        setEditingName={setEditingName}
        onAddTop={() => openQuickAdd("top")}
      />
      <div
        ref={body}
        onScroll={onScroll}
        data-slot="column-body"
        className="relative flex min-h-0 flex-1 flex-col overflow-y-auto px-2 pb-2 [contain:content]"
      >
        {quickAdd === "top" && <div className="mb-1.5">{quickAddInput}</div>}
        {near && (
          <TileSharedScope>
            <ColumnCards {...props} body={body} />
          </TileSharedScope>
        )}
        {cards.length === 0 && isCardDragActive && props.isDropTarget && !props.sortedDropLabel && (
          <div
            ref={dropZoneRef}
            data-slot="column-drop-empty"
            className="flex h-24 items-center justify-center rounded-lg border-2 border-dashed border-vorn/50 text-sm text-vorn"
          >
            {t("drop_here_text", "Soltar aqui")}
          </div>
        )}
        {cards.length === 0 && isCardDragActive && !props.isDropTarget && <div ref={dropZoneRef} data-slot="column-drop-zone" className="h-24" />}
        {props.isFetchingNextPage && <div data-slot="column-loading" role="status" aria-label="Carregando" className="mt-1.5 h-2 animate-pulse rounded-full bg-gray-300" />}
        {quickAdd === "bottom" && <div className="mt-1.5">{quickAddInput}</div>}
        {showNewButton && (
          <button
            type="button"
            onClick={() => openQuickAdd("bottom")}
            className="mt-1.5 flex items-center justify-center gap-1 rounded-lg border border-dashed border-gray-300 py-2 text-sm text-gray-500 hover:bg-white"
          >
            <Plus className="size-4" aria-hidden="true" />
            {t("new_task", "Novo")}
          </button>
        )}
      </div>
      {props.sortedDropLabel && (
        <div
          data-slot="column-sorted-target"
          className="absolute inset-0 z-10 flex flex-col items-center justify-center gap-1 rounded-xl bg-white/85 p-4 text-center ring-2 ring-vorn"
        >
          <p className="text-sm font-medium">{t("drag_here_to_move_to_column", "Arraste aqui para mover para esta coluna")}</p>
          <p className="text-xs text-gray-500">{t("board_is_sorted_by", { defaultValue: "Este quadro está ordenado por {{sort}}", sort: props.sortedDropLabel })}</p>
        </div>
      )}
    </section>
  );
}

interface HeaderProps extends BoardColumnProps {
  canAdd: boolean;
  canManage: boolean;
  editingName: boolean;
  setEditingName: (editing: boolean) => void;
  onAddTop: () => void;
}

function ColumnHeader({ column, cards, onToggleCollapsed, columnDrag, isCardDragActive, writes: givenWrites, canAdd, canManage, editingName, setEditingName, onAddTop }: HeaderProps) {
  const { t } = useTranslation();
  const outboxWrites = useColumnWrites();
  const writes = givenWrites ?? outboxWrites;
  const [name, setName] = useColumnName(column);
  const [confirmOpen, setConfirmOpen] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const renameTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const titleBox = useRef<HTMLDivElement>(null);

  useEffect(() => () => clearTimeout(renameTimer.current), []);

  // A click anywhere outside the title ends editing.
  useEffect(() => {
    if (!editingName) return;
    const onPointerDown = (event: PointerEvent) => {
      if (!titleBox.current?.contains(event.target as Node)) setEditingName(false);
    };
    document.addEventListener("pointerdown", onPointerDown);
    return () => document.removeEventListener("pointerdown", onPointerDown);
  }, [editingName, setEditingName]);

  const type = (next: string) => {
    setName(next);
    clearTimeout(renameTimer.current);
    // A refused rename is listed by the outbox; the next board answer brings the stored name back.
    renameTimer.current = setTimeout(() => void Promise.resolve(writes.rename(column, next)).catch(() => undefined), RENAME_DELAY_MS);
  };

  const hide = async () => {
    try {
      await writes.hide(column);
      toast.success(t("pipeline_hidden_successfully", "Pipeline oculta com sucesso!"));
    } catch {
      // The outbox lists the failure; the next board answer shows the column again.
    }
  };

  const remove = async () => {
    setDeleting(true);
    try {
      await writes.remove(column);
      setConfirmOpen(false);
    } catch {
      // The dialog stays open so the user can try again.
    } finally {
      setDeleting(false);
    }
  };

  // The header drags the column, except during a card drag or while the name is typed.
  const dragHandle = isCardDragActive || editingName ? {} : { ...columnDrag?.attributes, ...columnDrag?.listeners };
  // the buttons' tooltips and the menu mount once the header is pointed at or focused
  const arming = useTileArming(false);
  const { armed } = arming;
  const optionsButton = (
    <button type="button" aria-label="Opções" className="flex size-6 items-center justify-center rounded text-gray-500 hover:bg-white" {...(armed ? {} : CLOSED_MENU)}>
      <MoreHorizontal className="size-4" aria-hidden="true" />
    </button>
  );

  return (
    <div
      {...dragHandle}
      onPointerMove={arming.onPointerMove}
      onFocus={arming.onFocus}
      data-slot="column-header"
      className="flex items-center gap-1.5 px-3 pt-3 pb-2"
    >
      {columnMark(column)}
      <div ref={titleBox} className="min-w-0 flex-1">
        {editingName ? (
          <input
            autoFocus
            aria-label={t("column_name", "Nome da coluna")}
            value={name}
            onChange={(event) => type(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter" || event.key === "Escape") setEditingName(false);
            }}
            className="w-full rounded bg-white px-1 text-sm font-semibold outline-none ring-1 ring-gray-300"
          />
        ) : (
          <button
            type="button"
            data-slot="column-name"
            title={name}
            disabled={!canManage}
            onClick={() => setEditingName(true)}
            className="max-w-full truncate text-left text-sm font-semibold text-gray-800 disabled:cursor-default dark:text-foreground"
          >
            {shortColumnName(name)}
          </button>
        )}
      </div>
      <span data-slot="column-count" className="rounded-full bg-white px-2 text-xs font-medium text-gray-600 dark:bg-(--d4)">
        {cardCount(column, cards.length)}
      </span>
      {headerButton("Recolher coluna", onToggleCollapsed, armed, <ChevronsLeft className="size-4" aria-hidden="true" />)}
      {canManage && !armed && optionsButton}
      {canManage && armed && (
        <DropdownMenu>
          <Tooltip>
            <TooltipTrigger asChild>
              <DropdownMenuTrigger asChild>{optionsButton}</DropdownMenuTrigger>
            </TooltipTrigger>
            <TooltipContent>Opções</TooltipContent>
          </Tooltip>
          <DropdownMenuContent align="end">
            <DropdownMenuItem onSelect={() => void hide()}>Ocultar</DropdownMenuItem>
            <DropdownMenuItem variant="destructive" onSelect={() => setConfirmOpen(true)}>
              {t("exclude_item", "Excluir")}
            </DropdownMenuItem>
          </DropdownMenuContent>
        </DropdownMenu>
      )}
      {canAdd && headerButton("Adicionar novo", onAddTop, armed, <Plus className="size-4" aria-hidden="true" />)}
      {confirmOpen && <DeleteColumnConfirm column={column} setOpen={setConfirmOpen} onConfirm={remove} deleting={deleting} />}
    </div>
  );
}

/** Asks before the column goes to the trash; its words are looked up only while it is open, not on each redraw of the header. */
function DeleteColumnConfirm({ column, setOpen, onConfirm, deleting }: { column: BoardColumnRecord; setOpen: (open: boolean) => void; onConfirm: () => unknown; deleting: boolean }) {
  const { t } = useTranslation();
  const copy = getTrashDeleteConfirmCopy(t, "column", 1, column.name, false);
  return (
    <Corfirm
      isOpen
      setIsOpen={setOpen}
      onCancel={() => setOpen(false)}
      onConfirm={onConfirm}
      title={copy.title}
      description={copy.description}
      itemName={column.name}
      loadingButton={deleting}
    />
  );
}

const CLOSED_MENU = { "aria-haspopup": "menu", "aria-expanded": false, "data-state": "closed" } as const;

// a plain element (see columnMark)
function headerButton(label: string, onClick: () => void, armed: boolean, children: ReactNode) {
  const button = (
    <button
      type="button"
      aria-label={label}
      onPointerDown={(event) => event.stopPropagation()}
      onClick={onClick}
      className="flex size-6 items-center justify-center rounded text-gray-500 hover:bg-white"
    >
      {children}
    </button>
  );
  if (!armed) return button;
  return (
    <Tooltip>
      <TooltipTrigger asChild>{button}</TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  );
}

function ColumnCards({ cards, column, fieldVisibility, renderCard, renderGap, isCardDragActive, dropLineIndex, body }: BoardColumnProps & { body: RefObject<HTMLDivElement | null> }) {
  const tile = (entry: BoardCardEntry, index: number) =>
    renderCard ? renderCard(entry, index) : <CardTile entry={entry} columnColor={column.color} fieldVisibility={fieldVisibility} />;
  const before = (index: number) => (
    <>
      {isCardDragActive && renderGap?.(index)}
      {dropLineIndex === index && <DropLine />}
    </>
  );
  const end = before(cards.length);

  if (cards.length > VIRTUAL_ABOVE) return <VirtualCards cards={cards} body={body} tile={tile} before={before} end={end} />;
  return (
    <div data-slot="column-cards" className="relative flex flex-col gap-1.5">
      {cards.map((entry, index) => (
        <div key={tileKey(entry)} className="relative flex flex-col gap-1.5 [contain:layout_style]">
          {before(index)}
          {tile(entry, index)}
        </div>
      ))}
      {end}
    </div>
  );
}

interface VirtualCardsProps {
  cards: BoardCardEntry[];
  body: RefObject<HTMLDivElement | null>;
  tile: (entry: BoardCardEntry, index: number) => ReactNode;
  before: (index: number) => ReactNode;
  end: ReactNode;
}

function VirtualCards({ cards, body, tile, before, end }: VirtualCardsProps) {
  const [sizes] = useState(() => new TileSizes(TILE_ESTIMATE_PX));
  const [endWatch] = useState(() => new EndWatch());
  // The virtualizer hands back functions that change every render; that is how the library works.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: cards.length,
    getScrollElement: () => body.current,
    estimateSize: () => sizes.estimate(),
    measureElement: (element, entry, instance) => {
      const size = measureElement(element, entry, instance);
      const index = instance.indexFromElement(element);
      if (index >= 0 && index < instance.options.count) sizes.note(instance.options.getItemKey(index), size);
      return size;
    },
    // where the body stood is noted before the library draws for the scroll
    observeElementOffset: (instance, notify) =>
      observeElementOffset(instance, (offset, isScrolling) => {
        endWatch.scrolled(offset, instance.scrollRect?.height ?? 0, instance.getTotalSize(), sizes.estimate());
        notify(offset, isScrolling);
      }),
    rangeExtractor: (range) => endWatch.indexes(range),
    overscan: OVERSCAN_TILES,
    gap: TILE_GAP_PX,
    getItemKey: (index) => tileKey(cards[index]!),
  });
  return (
    <div data-slot="column-cards" data-virtual="true" className="relative">
      <div className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((item) => (
          <div
            key={item.key}
            data-index={item.index}
            ref={virtualizer.measureElement}
            className="absolute top-0 left-0 flex w-full flex-col gap-1.5 [contain:layout_style]"
            style={{ transform: `translateY(${item.start}px)` }}
          >
            {before(item.index)}
            {tile(cards[item.index]!, item.index)}
          </div>
        ))}
      </div>
      {end}
    </div>
  );
}
