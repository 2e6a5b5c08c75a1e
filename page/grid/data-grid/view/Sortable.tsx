// A list reordered by dragging, over @dnd-kit: pointer, touch and keyboard
// (space or Enter picks up and drops, the arrows move, Escape cancels), the
// dragged item drawn in the page body and shown half transparent where it
// was, and what a screen reader hears at each step.
import {
  closestCenter,
  DndContext,
  DragOverlay,
  KeyboardSensor,
  PointerSensor,
  TouchSensor,
  useSensor,
  useSensors,
  type Announcements,
  type DragEndEvent,
  type DragStartEvent,
  type UniqueIdentifier,
} from "@dnd-kit/core";
import { arrayMove, SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy, horizontalListSortingStrategy } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { createContext, useContext, useMemo, useState, type CSSProperties, type HTMLAttributes, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { cn } from "../../../core/ui";

interface SortableRoot {
  ids: UniqueIdentifier[];
  active: UniqueIdentifier | null;
  orientation: "vertical" | "horizontal";
}

const RootContext = createContext<SortableRoot | null>(null);
const ItemContext = createContext<{ handle: HTMLAttributes<HTMLElement>; dragging: boolean } | null>(null);

function useRequired<T>(context: React.Context<T | null>, part: string, parent: string): T {
  const value = useContext(context);
  if (value === null) throw new Error(`\`${part}\` must be within \`${parent}\``);
  return value;
}

/** The value an item stands for: the item itself when it is text or a number, else what `getItemValue` gives. */
export function itemIdsOf<T>(items: readonly T[], getItemValue?: (item: T) => UniqueIdentifier): UniqueIdentifier[] {
  return items.map((item) => {
    if (getItemValue) return getItemValue(item);
    if (typeof item === "object" && item !== null) throw new Error("getItemValue is required when using array of objects");
    return item as UniqueIdentifier;
  });
}

const position = (ids: readonly UniqueIdentifier[], id: UniqueIdentifier) => `${ids.indexOf(id) + 1} of ${ids.length}`;

function announcementsOf(ids: readonly UniqueIdentifier[]): Announcements {
  return {
    onDragStart: ({ active }) => `Grabbed sortable item "${active.id}". Current position is ${position(ids, active.id)}.`,
    onDragOver: ({ active, over }) => {
      if (!over) return "Sortable item is no longer over a droppable area. Press escape to cancel.";
      const from = ids.indexOf(active.id);
      const to = ids.indexOf(over.id);
      return `Sortable item "${active.id}" moved ${to > from ? "down" : "up"} to position ${to + 1} of ${ids.length}.`;
    },
    onDragEnd: ({ active, over }) => {
      if (!over) return `Sortable item "${active.id}" dropped without change.`;
      if (over.id === active.id) return `Sortable item "${active.id}" dropped. Position unchanged at ${position(ids, active.id)}.`;
      return `Sortable item "${active.id}" dropped at position ${position(ids, over.id)}.`;
    },
    onDragCancel: ({ active }) => `Sorting cancelled. Sortable item "${active.id}" returned to position ${position(ids, active.id)}.`,
  };
}

export interface SortableProps<T> {
  value: readonly T[];
  onValueChange?: (items: T[]) => void;
  /** Instead of a new list: the two indices of a drop. */
  onMove?: (from: number, to: number) => void;
  getItemValue?: (item: T) => UniqueIdentifier;
  orientation?: "vertical" | "horizontal";
  children: ReactNode;
}

export function Sortable<T>({ value, onValueChange, onMove, getItemValue, orientation = "vertical", children }: SortableProps<T>) {
  const ids = itemIdsOf(value, getItemValue);
  const [active, setActive] = useState<UniqueIdentifier | null>(null);
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 4 } }),
    useSensor(TouchSensor, { activationConstraint: { delay: 200, tolerance: 5 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const onDragEnd = ({ active: moved, over }: DragEndEvent) => {
    setActive(null);
    if (!over || over.id === moved.id) return;
    const from = ids.indexOf(moved.id);
    const to = ids.indexOf(over.id);
    if (from < 0 || to < 0) return;
    if (onMove) onMove(from, to);
    else onValueChange?.(arrayMove([...value], from, to));
  };
  const arrows = orientation === "vertical" ? "up and down" : "left and right";
  const root = useMemo(() => ({ ids, active, orientation }), [ids, active, orientation]);
  return (
    <RootContext.Provider value={root}>
      <DndContext
        sensors={sensors}
        collisionDetection={closestCenter}
        accessibility={{
          announcements: announcementsOf(ids),
          screenReaderInstructions: {
            draggable: `To pick up a sortable item, press space or enter. While dragging, use the ${arrows} arrow keys to move the item. Press space or enter again to drop the item in its new position, or press escape to cancel.`,
          },
        }}
        onDragStart={({ active: started }: DragStartEvent) => setActive(started.id)}
        onDragEnd={onDragEnd}
        onDragCancel={() => setActive(null)}
      >
        <SortableContext items={ids} strategy={orientation === "vertical" ? verticalListSortingStrategy : horizontalListSortingStrategy}>
          {children}
        </SortableContext>
      </DndContext>
    </RootContext.Provider>
  );
}

export function SortableContent({ className, children, ...rest }: HTMLAttributes<HTMLDivElement>) {
  const root = useRequired(RootContext, "SortableContent", "Sortable");
  return (
    <div data-slot="sortable-content" data-orientation={root.orientation} className={cn("flex", root.orientation === "vertical" ? "flex-col" : "flex-row", className)} {...rest}>
      {children}
    </div>
  );
}

export function SortableItem({ value, className, style, children, ...rest }: HTMLAttributes<HTMLDivElement> & { value: UniqueIdentifier }) {
  useRequired(RootContext, "SortableItem", "Sortable");
  if (value === "") throw new Error("`SortableItem` value cannot be an empty string");
  const { setNodeRef, attributes, listeners, transform, transition, isDragging } = useSortable({ id: value });
  const item = useMemo(() => ({ handle: { ...attributes, ...listeners } as HTMLAttributes<HTMLElement>, dragging: isDragging }), [attributes, listeners, isDragging]);
  const moved: CSSProperties = { ...style, transform: CSS.Translate.toString(transform), transition };
  return (
    <ItemContext.Provider value={item}>
      <div ref={setNodeRef} data-slot="sortable-item" data-dragging={isDragging || undefined} style={moved} className={cn(isDragging && "opacity-50", className)} {...rest}>
        {children}
      </div>
    </ItemContext.Provider>
  );
}

/** The part of an item that picks it up. */
export function SortableItemHandle({ className, children, ...rest }: HTMLAttributes<HTMLButtonElement>) {
  const item = useRequired(ItemContext, "SortableItemHandle", "SortableItem");
  return (
    <button type="button" data-slot="sortable-item-handle" className={cn("cursor-grab touch-none", item.dragging && "cursor-grabbing", className)} {...item.handle} {...rest}>
      {children}
    </button>
  );
}

/** What the dragged item looks like under the pointer, drawn in the page body. */
export function SortableOverlay({ children }: { children: (active: UniqueIdentifier) => ReactNode }) {
  const root = useRequired(RootContext, "SortableOverlay", "Sortable");
  if (typeof document === "undefined") return null;
  return createPortal(<DragOverlay>{root.active !== null ? children(root.active) : null}</DragOverlay>, document.body);
}
