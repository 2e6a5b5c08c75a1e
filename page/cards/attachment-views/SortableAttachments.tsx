// The attachment tiles as a sortable grid: a drag starts after 8 px, so a
// click still opens the file.
import type { ReactNode } from "react";
import { DndContext, PointerSensor, closestCenter, useSensor, useSensors, type DragEndEvent } from "@dnd-kit/core";
import { SortableContext, rectSortingStrategy, useSortable } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import type { Annex } from "../attachments";
import { AttachmentTile, type AttachmentTileProps } from "./AttachmentTile";

type TileProps = Omit<AttachmentTileProps, "annex" | "dragProps" | "dragStyle" | "dragRef" | "dragging">;

function SortableTile({ annex, sortable, ...props }: TileProps & { annex: Annex; sortable: boolean }) {
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({ id: annex.uuid, disabled: !sortable });
  return (
    <AttachmentTile
      annex={annex}
      {...props}
      dragRef={setNodeRef}
      dragProps={{ ...attributes, ...listeners }}
      dragStyle={{ transform: CSS.Transform.toString(transform), transition }}
      dragging={isDragging}
    />
  );
}

export function SortableAttachments({
  attachments,
  canChange,
  onMove,
  before,
  className,
  style,
  ...tile
}: TileProps & {
  attachments: readonly Annex[];
  onMove: (activeUuid: string, overUuid: string) => void;
  before?: ReactNode;
  className?: string;
  style?: React.CSSProperties;
}) {
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 8 } }));
  const onDragEnd = (event: DragEndEvent) => {
    if (event.over && event.active.id !== event.over.id) onMove(String(event.active.id), String(event.over.id));
  };
  return (
    <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd}>
      <SortableContext items={attachments.map((annex) => annex.uuid)} strategy={rectSortingStrategy}>
        <div className={className} style={style} data-slot="attachment-grid">
          {before}
          {attachments.map((annex) => (
            <SortableTile key={annex.uuid} annex={annex} canChange={canChange} sortable={canChange && !annex._uploading} {...tile} />
          ))}
        </div>
      </SortableContext>
    </DndContext>
  );
}
