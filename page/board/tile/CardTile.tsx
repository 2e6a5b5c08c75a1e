import { dispatchWindowEvent } from "../../core/events";
import {
  AlignLeft,
  CheckSquare,
  MessageSquare,
  MoreHorizontal,
  Paperclip,
  Repeat,
  Repeat2,
  StickyNote,
  ListTree,
  type LucideIcon,
} from "lucide-react";
import { memo, useState, type CSSProperties, type HTMLAttributes, type MouseEvent, type PointerEvent } from "react";
import { useTranslation } from "react-i18next";
import {
  cardCaches,
  DateModalButton,
  DueDateFace,
  openMoveCard,
  drawablePlacements,
  isPrivateTask,
  LabelChips,
  placementsOf,
  pushToMultiMap,
  ResponsableFace,
  ResponsableModalButton,
  serverIdOf,
  TaskStatusControl,
  TaskStatusFace,
  useDeleteCardMutation,
  useSelectedCard,
} from "../../cards";
import { useOptionalEnterpriseContext } from "../../companies";
import { Corfirm, iconSpace, TagBadge, getLetterColor } from "../../core/components";
import {
  cn,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  Tooltip,
  TooltipContent,
  toast,
  TooltipTrigger,
} from "../../core/ui";
import { useEnvironmentContext, useEnvironmentPermission, type Environment } from "../../environments";
import { getTrashDeleteConfirmCopy } from "../../trash";
import { safeImageSrc, safeLinkHref } from "../../core/links";
import { tileFieldValues } from "./tile-field-values";
import {
  cardOfEntry,
  formatTileDate,
  otherPlacements,
  parentOf,
  priorityChipOf,
  tileCounters,
  tilePartsShown,
  type BoardCardEntry,
  type FieldVisibilityMap,
  type OtherPlacement,
  type TilePart,
  type TileCounter,
  type TileTab,
} from "./tile-fields";
import { useTileArming } from "./tile-arming";
import { useTileDetails } from "./tile-details";
import { OwnTileShared, useScopedTileShared, type TileShared } from "./tile-shared";
import { OwnTileMenu, useScopedTileMenu, useTileMenuTarget, type TileMenu } from "./tile-menu";
import { sameTileEntry } from "./tile-memo";

/** What the drag library hands a sortable tile (element, style, listeners, attributes, state). */
export interface TileDragBindings {
  setNodeRef?: (element: HTMLElement | null) => void;
  style?: CSSProperties;
  listeners?: Record<string, ((event: never) => void) | undefined>;
  attributes?: HTMLAttributes<HTMLElement>;
  isDragging?: boolean;
  /** The copy that follows the pointer during a drag. */
  isOverlay?: boolean;
}

export interface CardTileProps {
  entry: BoardCardEntry;
  columnColor?: string | null;
  drag?: TileDragBindings;
  fieldVisibility?: FieldVisibilityMap;
}

const NO_COLUMN_COLOR = "#9ca3af";

const COUNTER_ICONS: Record<TileCounter["kind"], LucideIcon> = {
  description: AlignLeft,
  checklists: CheckSquare,
  comments: MessageSquare,
  notes: StickyNote,
  subtasks: ListTree,
  attachments: Paperclip,
};

/** The sortable id of a tile. A card can stand twice on one board, so its placement names it. */
export function tileDragId(entry: BoardCardEntry): string {
  return `card-${entry.card_pivot_id ?? entry.id ?? entry.card_id ?? entry.card?.id}`;
}

/** The drag data of a tile, read by the board when a drag starts and ends. */
export function tileDragData(entry: BoardCardEntry, pipelineColor?: string | null) {
  const firstLink = cardOfEntry(entry).card_pivots?.[0]?.id;
  return {
    type: "card" as const,
    id: entry.card_id ?? entry.card?.id ?? entry.id,
    pivotId: entry.card_pivot_id ?? entry.id ?? firstLink,
    fromPipelineId: entry.pipeline_id,
    pipelineColor: pipelineColor ?? null,
  };
}

/** The React key of a tile in a column: its placement, else its card. */
export function tileKey(entry: BoardCardEntry): string {
  return String(entry.card_pivot_id ?? entry.client_key ?? entry.id ?? entry.card_id ?? entry.card?.uuid);
}

const isWhite = (color: string) => ["#ffffff", "#fff"].includes(color.trim().toLowerCase());

function markerColor(placement: OtherPlacement): string {
  if (placement.columnColor && !isWhite(placement.columnColor)) return placement.columnColor;
  return getLetterColor((placement.columnName.trim()[0] ?? "A").toUpperCase());
}

/** An environment's photo: a picture for an address, else the text itself (an emoji). */
function EnvironmentBadge({ placement }: { placement: OtherPlacement }) {
  const photo = placement.environmentPhoto.trim();
  const looksLikeAddress = photo.includes("/") || /^https?:/i.test(photo);
  const src = looksLikeAddress ? safeImageSrc(photo) : null;
  if (src) return <img src={src} alt="" className="size-4 rounded-sm object-cover" />;
  if (photo && !looksLikeAddress) return <span aria-hidden="true">{photo}</span>;
  return <span aria-hidden="true" className="inline-block size-2.5 rounded-full" style={{ backgroundColor: placement.environmentColor || "#cbd5e1" }} />;
}

/** The environment whose people may be responsible: the card's home link, else the entry's, else the current one. */
function homeEnvironmentId(entry: BoardCardEntry, currentId: number | undefined): number | null {
  const home = cardOfEntry(entry).card_pivots?.find((pivot) => pivot.default_environment === true || pivot.default_environment === 1);
  const fromHome = home ? Number((home.environment as { id?: unknown } | undefined)?.id ?? home.environment_id) : NaN;
  if (Number.isFinite(fromHome) && fromHome > 0) return fromHome;
  const fromEntry = Number(entry.environment_id);
  if (Number.isFinite(fromEntry) && fromEntry > 0) return fromEntry;
  return currentId ?? null;
}

function stop(event: MouseEvent | PointerEvent) {
  event.stopPropagation();
}

function CardTileView(props: CardTileProps) {
  const shared = useScopedTileShared();
  const menu = useScopedTileMenu();
  const withMenu = (own: TileShared) => (menu || props.drag?.isOverlay ? <TileBody {...props} shared={own} menu={menu} /> : <OwnTileMenu>{(lone) => <TileBody {...props} shared={own} menu={lone} />}</OwnTileMenu>);
  if (shared) return withMenu(shared);
  return <OwnTileShared>{withMenu}</OwnTileShared>;
}

function TileBody({ entry, columnColor, drag, fieldVisibility, shared, menu }: CardTileProps & { shared: TileShared; menu: TileMenu | null }) {
  const { t, navigate, hideEmpty } = shared;
  const tr = (key: string | null, fallback: string, values?: Record<string, unknown>) =>
    key ? t(key, { defaultValue: fallback, ...values }) : fallback;
  const { setSelectedCard } = useSelectedCard();
  const company = useOptionalEnterpriseContext()?.enterprise ?? null;
  const { environment, handleEnvironmentChange } = useEnvironmentContext();
  const { hasMinPermission } = useEnvironmentPermission();
  const canEdit = hasMinPermission("edit");
  const [menuOpen, setMenuOpen] = useState(false);
  const [confirmOpen, setConfirmOpen] = useState(false);
  // the address that failed to load, not a flag: a cover drawn at first from a
  // stale address (a reload's local copy) shows once the service's own arrives
  const [brokenCover, setBrokenCover] = useState<string | null>(null);

  const card = cardOfEntry(entry);
  const details = useTileDetails(card.uuid);
  const isOverlay = drag?.isOverlay === true;
  const arming = useTileArming(isOverlay);
  const { armed, seen } = arming;
  const title = (card.title ?? "").trim() === "" ? tr("untitled_task", "Tarefa sem título") : (card.title as string);
  const shownParts = tilePartsShown(environment, fieldVisibility);
  const visible = (part: TilePart) => shownParts[part];
  const coverSrc = safeImageSrc((card.last_annex as { url?: unknown } | null | undefined)?.url);
  const cover = coverSrc === brokenCover ? null : coverSrc;
  const placements = otherPlacements(card, environment?.id);
  const parent = parentOf(card);
  const selected = details.selected;
  const stripe = columnColor || NO_COLUMN_COLOR;
  const companyUuid = company?.uuid ?? "";

  const boardPath = (environmentUuid: string) => `/c/${companyUuid}/e/${environmentUuid}/k`;

  // The task details put the card (and the tab) into the board's address, or take the whole page in the "full" mode.
  const open = (tab?: TileTab) => {
    if (isOverlay || !card.uuid) return;
    details.openTask(card.uuid, title, undefined, false, tab ? { tab } : {});
    setSelectedCard(card);
  };

  const goToEnvironment = (placement: OtherPlacement) => {
    if (!placement.environmentUuid) return;
    if (placement.environmentId) {
      handleEnvironmentChange({
        id: Number(placement.environmentId),
        uuid: placement.environmentUuid,
        name: placement.environmentName,
        photo: placement.environmentPhoto || null,
        color: placement.environmentColor || null,
        card_painel_size: "sidebar",
        annex_grid_size: null,
      } as Environment);
    }
    navigate(boardPath(placement.environmentUuid));
  };

  // A pointer press inside a popover opened from the tile reaches the tile through the React tree; it must not drag.
  const listeners = canEdit && drag?.listeners ? guardListeners(drag.listeners) : undefined;
  const attributes = canEdit ? drag?.attributes : undefined;

  const priority = visible("priority") ? priorityChipOf(card.priority) : null;
  const labels = visible("labels") ? drawablePlacements(placementsOf(card.label_cards_active ?? card.label_cards)).slice(0, 3) : [];
  const values = tileFieldValues(card.inputs, fieldVisibility);
  const people = Array.isArray(card.responsable) ? card.responsable : [];
  const createdAt = visible("createdAt") ? formatTileDate(card.created_at, true) : "";
  const concludedAt = visible("concludedAt") ? formatTileDate(card.date_conclusion, false) : "";
  const description = visible("description") ? (card.description ?? "").trim() : "";
  const counters = tileCounters(card);
  const overdue = card.is_overdue === true || card.is_overdue === 1;

  const move = () => {
    setSelectedCard(card);
    openMoveCard({ task: card as Record<string, unknown> });
  };

  const remove = () => setConfirmOpen(true);
  // the board's one context menu, opened on this tile
  const contextMenu = canEdit && !isOverlay ? menu : null;
  const { shown: contextOpen, target: menuTarget } = useTileMenuTarget(contextMenu, { openDetails: () => open(), move, remove }, arming.arm);
  const contextHandlers = contextMenu && {
    onContextMenu: (event: MouseEvent<HTMLElement>) => contextMenu.onContextMenu(event, menuTarget),
    onPointerDown: (event: PointerEvent<HTMLElement>) => {
      listeners?.onPointerDown?.(event);
      contextMenu.onPointerDown(event, menuTarget);
    },
    onPointerMove: (event: PointerEvent<HTMLElement>) => {
      arming.onPointerMove?.(event);
      contextMenu.onPointerMove(event);
    },
    onPointerCancel: contextMenu.onPointerCancel,
    onPointerUp: contextMenu.onPointerUp,
  };

  const body = (
    <div
      ref={drag?.setNodeRef}
      style={contextMenu ? { WebkitTouchCallout: "none", ...drag?.style } : drag?.style}
      {...attributes}
      {...listeners}
      onPointerMove={arming.onPointerMove}
      onPointerOver={arming.onPointerOver}
      onFocus={arming.onFocus}
      {...contextHandlers}
      data-slot="card-tile"
      data-card-uuid={card.uuid}
      data-pivot-id={entry.card_pivot_id ?? undefined}
      data-selected={selected || undefined}
      onClick={() => open()}
      className={cn(
        "group/tile relative flex w-full cursor-pointer flex-col overflow-hidden rounded-lg border bg-white text-left shadow-xs transition-shadow hover:shadow-md dark:bg-(--d2)",
        selected ? "border-vorn bg-vorn/5" : "border-gray-200 dark:border-(--d4)",
        drag?.isDragging && !isOverlay && "opacity-40",
        isOverlay && "pointer-events-none cursor-grabbing opacity-100 shadow-lg",
      )}
      data-state={contextMenu ? (contextOpen ? "open" : "closed") : undefined}
    >
      {cover && (
        <img
          src={cover}
          alt=""
          loading="lazy"
          onError={() => setBrokenCover(cover)}
          className="aspect-video w-full object-cover"
          data-slot="tile-cover"
        />
      )}
      <div className="relative flex flex-col gap-2 py-2.5 pr-2.5 pl-3.5">
        {(parent || placements.length > 0) && (
          <div className="flex flex-wrap items-center gap-1.5">
            {parent && (
              <button
                type="button"
                data-slot="tile-parent"
                onPointerDown={stop}
                onClick={(event) => {
                  event.stopPropagation();
                  if (parent.uuid && environment) navigate(`${boardPath(environment.uuid)}?task_id=${encodeURIComponent(parent.uuid)}`);
                }}
                className="max-w-full truncate rounded bg-gray-100 px-1.5 py-0.5 text-[11px] text-gray-600 hover:bg-gray-200"
              >
                {parent.title.trim() || tr("untitled_task", "Tarefa sem título")}
              </button>
            )}
            {placements.map((placement) => {
              const marker = (
                <button
                  key={placement.key}
                  type="button"
                  data-slot="tile-shared-marker"
                  aria-label={placement.environmentName}
                  onPointerDown={stop}
                  onClick={(event) => {
                    event.stopPropagation();
                    goToEnvironment(placement);
                  }}
                  className="h-1.5 w-6 rounded-full"
                  style={{ backgroundColor: markerColor(placement) }}
                />
              );
              if (!armed) return marker;
              return (
                <Tooltip key={placement.key}>
                  <TooltipTrigger asChild>{marker}</TooltipTrigger>
                  <TooltipContent>
                    <span className="flex items-center gap-1.5">
                      <EnvironmentBadge placement={placement} />
                      {placement.environmentName}
                      {placement.columnName && (
                        <>
                          <span aria-hidden="true">→</span>
                          <span className="inline-block size-2 rounded-full" style={{ backgroundColor: markerColor(placement) }} />
                          {placement.columnName}
                        </>
                      )}
                    </span>
                  </TooltipContent>
                </Tooltip>
              );
            })}
          </div>
        )}
        <div className="relative flex items-start gap-2">
          <span aria-hidden="true" className="absolute inset-y-0.5 -left-3.5 w-1 rounded-r" style={{ backgroundColor: stripe }} data-slot="tile-stripe" />
          <p data-slot="tile-title" className="line-clamp-2 min-w-0 flex-1 text-sm font-medium break-words text-gray-900 dark:text-foreground">
            {title}
          </p>
          {canEdit && !armed && <OptionsButton label={tr("options_text", "Opções")} shown={isOverlay} closed bareIcon={!seen} />}
          {canEdit && armed && (
            <DropdownMenu open={menuOpen} onOpenChange={setMenuOpen}>
              <DropdownMenuTrigger asChild>
                <OptionsButton label={tr("options_text", "Opções")} shown={menuOpen} />
              </DropdownMenuTrigger>
              <DropdownMenuContent align="end" onClick={stop}>
                <DropdownMenuItem onSelect={move}>{tr("move_text", "Mover")}</DropdownMenuItem>
                <DropdownMenuItem variant="destructive" onSelect={remove}>
                  {tr("exclude_item", "Excluir")}
                </DropdownMenuItem>
              </DropdownMenuContent>
            </DropdownMenu>
          )}
        </div>
        <span data-slot="tile-status" className="w-fit">
          {armed ? (
            <TaskStatusControl
              variant="tag"
              isPageKanban
              item_id={entry.card_id ?? card.id ?? ""}
              item_uuid={card.uuid ?? null}
              status={card.date_conclusion ?? null}
              statusProgress={card.progress ?? null}
              disabled={!canEdit}
              tagClassName="h-6 text-[11px]"
            />
          ) : (
            <TaskStatusFace
              t={t}
              variant="tag"
              isPageKanban
              status={card.date_conclusion ?? null}
              statusProgress={card.progress ?? null}
              disabled={!canEdit}
              tagClassName="h-6 text-[11px]"
            />
          )}
        </span>
        {description && <p className="line-clamp-4 text-xs text-gray-600 dark:text-muted-foreground">{description}</p>}
        {(createdAt || concludedAt) && (
          <div className="flex flex-col gap-0.5 text-[11px] text-gray-500">
            {createdAt && (
              <span data-slot="tile-created-at">
                {tr("created_at", "Criado")}: {createdAt}
              </span>
            )}
            {concludedAt && (
              <span data-slot="tile-concluded-at">
                {tr("completed_text", "Concluída")}: {concludedAt}
              </span>
            )}
          </div>
        )}
        {values.length > 0 && (
          <div className="flex flex-wrap gap-1" data-slot="tile-field-values">
            {values.map((value) => {
              if (value.look.kind === "pill") return <TagBadge key={value.key} name={value.display} color={value.look.color} />;
              if (value.look.kind === "chip")
                return (
                  <span key={value.key} className="rounded-full bg-gray-100 px-2 py-0.5 text-xs text-gray-700">
                    {value.display}
                  </span>
                );
              const href = value.look.kind === "link" ? safeLinkHref(value.display) : null;
              const shown = value.display.length > 30 ? `${value.display.slice(0, 30)}...` : value.display;
              return href ? (
                <a
                  key={value.key}
                  href={href}
                  target="_blank"
                  rel="noopener noreferrer"
                  onPointerDown={stop}
                  onClick={stop}
                  className="truncate text-xs text-blue-600 underline"
                >
                  {shown}
                </a>
              ) : (
                <span key={value.key} className="text-xs text-gray-700" title={value.name}>
                  {shown}
                </span>
              );
            })}
          </div>
        )}
        {priority && (
          <span data-slot="tile-priority" className={cn("w-fit rounded-full px-2 py-0.5 text-[11px] font-medium ring-1", priority.className)}>
            {tr(priority.key, priority.label)}
          </span>
        )}
        {labels.length > 0 && (
          <div data-slot="tile-labels">
            <LabelChips placements={labels} />
          </div>
        )}
        <div className="flex min-h-6 items-center justify-between gap-2">
          <div className="flex min-w-0 items-center gap-2">
            {visible("responsible") && !(hideEmpty && people.length === 0) && (
              <span data-slot="tile-people" className={cn(people.length === 0 && !isOverlay && "opacity-0 group-hover/tile:opacity-100 focus-within:opacity-100")}>
                {armed ? (
                  <ResponsableModalButton
                    listResponsable={people}
                    subtask_id={entry.card_id ?? card.id ?? ""}
                    isPageKanban
                    environmentId={homeEnvironmentId(entry, environment?.id)}
                    isPrivate={isPrivateTask(card)}
                    disabled={!canEdit}
                  />
                ) : (
                  <ResponsableFace t={t} listResponsable={people} isPageKanban disabled={!canEdit} bareIcon={!seen} />
                )}
              </span>
            )}
            {visible("dueDate") && !(hideEmpty && !card.due_date) && (
              <span data-slot="tile-due-date" className={cn(!card.due_date && !isOverlay && "opacity-0 group-hover/tile:opacity-100 focus-within:opacity-100")}>
                {armed ? (
                  <DateModalButton
                    cardId={entry.card_id ?? card.id ?? ""}
                    date={card.due_date ?? null}
                    overdueFromBackend={overdue}
                    isOverlay={isOverlay}
                    disabled={!canEdit}
                  />
                ) : (
                  <DueDateFace t={t} date={card.due_date ?? null} overdueFromBackend={overdue} isOverlay={isOverlay} disabled={!canEdit} bareIcon={!seen} />
                )}
              </span>
            )}
          </div>
          <div className="flex shrink-0 items-center gap-1 text-gray-500">
            {counters.map((counter) => {
              const Icon = COUNTER_ICONS[counter.kind];
              const label = counter.kind === "description" ? tr(...counter.word) : `${counter.count} ${tr(...counter.word)}`;
              const button = (
                <button
                  key={counter.kind}
                  type="button"
                  data-slot="tile-counter"
                  data-counter={counter.kind}
                  aria-label={label}
                  onPointerDown={stop}
                  onClick={(event) => {
                    event.stopPropagation();
                    open(counter.tab);
                  }}
                  className="inline-flex items-center gap-0.5 rounded px-1 text-[11px] hover:bg-gray-100"
                >
                  <Icon className="size-3.5" aria-hidden="true" />
                  {counter.count > 0 && counter.count}
                </button>
              );
              if (!armed) return button;
              return (
                <Tooltip key={counter.kind}>
                  <TooltipTrigger asChild>{button}</TooltipTrigger>
                  <TooltipContent>{label}</TooltipContent>
                </Tooltip>
              );
            })}
            {card.recurrent ? (
              <span data-slot="tile-recurrence" aria-label={tr("recurrent_card_configured", "Tarefa recorrente configurada")} title={tr("recurrent_card_configured", "Tarefa recorrente configurada")}>
                <Repeat className="size-3.5" aria-hidden="true" />
              </span>
            ) : card.recurrent_parent_id ? (
              <span data-slot="tile-recurrence" aria-label={tr("recurrent_card_created_by", "Criado por tarefa recorrente")} title={tr("recurrent_card_created_by", "Criado por tarefa recorrente")}>
                <Repeat2 className="size-3.5" aria-hidden="true" />
              </span>
            ) : null}
          </div>
        </div>
      </div>
    </div>
  );

  return (
    <>
      {body}
      {confirmOpen && <TileDeleteConfirm entry={entry} title={title} onClose={() => setConfirmOpen(false)} />}
    </>
  );
}

/**
 * The tile's options button; closed, it stands for the menu until the tile is armed. Until the tile is
 * first pointed at, it is transparent and its icon only the icon's space (`bareIcon`).
 */
function OptionsButton({ label, shown, closed, bareIcon, ...trigger }: { label: string; shown: boolean; closed?: boolean; bareIcon?: boolean } & HTMLAttributes<HTMLButtonElement>) {
  return (
    <button
      type="button"
      aria-label={label}
      {...(closed ? { "aria-haspopup": "menu" as const, "aria-expanded": false, "data-state": "closed" } : {})}
      {...trigger}
      onPointerDown={(event) => {
        event.stopPropagation();
        trigger.onPointerDown?.(event);
      }}
      onClick={(event) => {
        event.stopPropagation();
        trigger.onClick?.(event);
      }}
      className={cn(
        "flex size-6 shrink-0 items-center justify-center rounded-full text-gray-500 opacity-0 group-hover/tile:opacity-100 hover:bg-gray-100 focus-visible:opacity-100",
        shown && "opacity-100",
      )}
    >
      {bareIcon ? iconSpace("size-4") : <MoreHorizontal className="size-4" aria-hidden="true" />}
    </button>
  );
}

/** The delete confirmation; its write is set up only once it is asked for. */
function TileDeleteConfirm({ entry, title, onClose }: { entry: BoardCardEntry; title: string; onClose: () => void }) {
  const { t } = useTranslation();
  const tr = (key: string | null, fallback: string, values?: Record<string, unknown>) =>
    key ? t(key, { defaultValue: fallback, ...values }) : fallback;
  const deleteCard = useDeleteCardMutation({ scopes: ["cardCreators", "environmentBoard", "pipelineCardsByColumn"] });
  const card = cardOfEntry(entry);
  const confirmDelete = async () => {
    const cardId = entry.card_id ?? card.id;
    const pipelineId = card.pipeline_id ?? entry.pipeline_id;
    onClose();
    if (cardId === undefined || cardId === null) return;
    dispatchWindowEvent("card-deleted", { card_id: cardId, pipeline_id: pipelineId });
    if (serverIdOf(cardId) === undefined) {
      // Sent once the creation has answered, with the card's other queued changes.
      pushToMultiMap(cardId, { type: "delete", destroy: false });
      toast.success(tr("task_deleted_successfully", "Tarefa deletada com sucesso"));
      return;
    }
    try {
      await deleteCard.mutateAsync({
        cardId,
        ...(card.uuid ? { cardUuid: card.uuid } : {}),
        destroy: false,
        onOptimisticUpdate: () => cardCaches.removeCardEverywhere({ cardId, cardUuid: card.uuid ?? null }),
      });
    } catch {
      // The mutation has put the lists back and told the user; the board puts the tile back.
      dispatchWindowEvent("card-deleted-failed", { card: entry, pipeline_id: pipelineId });
    }
  };

  const copy = getTrashDeleteConfirmCopy(t, "item", 1, title, false);
  return (
    <Corfirm
      isOpen
      setIsOpen={(opened) => {
        if (!opened) onClose();
      }}
      onCancel={onClose}
      onConfirm={confirmDelete}
      title={copy.title}
      description={copy.description}
      itemName={title}
    />
  );
}

/** The drag listeners, answering only presses that start on the tile's own element. */
function guardListeners(listeners: NonNullable<TileDragBindings["listeners"]>) {
  const guarded: Record<string, (event: PointerEvent | MouseEvent) => void> = {};
  for (const [name, listener] of Object.entries(listeners)) {
    if (!listener) continue;
    guarded[name] = (event) => {
      const own = event.currentTarget as Node;
      if (name.startsWith("onPointer") && !own.contains(event.target as Node)) return;
      (listener as (event: unknown) => void)(event);
    };
  }
  return guarded;
}

function sameProps(previous: CardTileProps, next: CardTileProps): boolean {
  const previousDrag = previous.drag ?? {};
  const nextDrag = next.drag ?? {};
  return (
    sameTileEntry(previous.entry, next.entry) &&
    previous.columnColor === next.columnColor &&
    previous.fieldVisibility === next.fieldVisibility &&
    previousDrag.isDragging === nextDrag.isDragging &&
    previousDrag.isOverlay === nextDrag.isOverlay &&
    previousDrag.style === nextDrag.style &&
    previousDrag.listeners === nextDrag.listeners &&
    previousDrag.attributes === nextDrag.attributes &&
    previousDrag.setNodeRef === nextDrag.setNodeRef
  );
}

/** One card on the board. */
export const CardTile = memo(CardTileView, sameProps);
