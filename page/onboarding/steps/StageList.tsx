import { draggable, dropTargetForElements, monitorForElements } from "@atlaskit/pragmatic-drag-and-drop/element/adapter";
import { GripVertical, Plus, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useAsRef } from "../../core/hooks";
import { useTranslation } from "react-i18next";
import { cn } from "../../core/ui";
import { ColorEmojiButton } from "./ColorEmojiButton";

export interface StageRow {
  id: string;
  name: string;
  color: string;
  emoji: string;
}

/** Moves one entry to another position. */
export function moveItem<T>(list: T[], from: number, to: number): T[] {
  if (from === to || from < 0 || to < 0 || from >= list.length || to >= list.length) return list;
  const next = [...list];
  const [item] = next.splice(from, 1);
  next.splice(to, 0, item as T);
  return next;
}

function Row({ row, index, onChange, onRemove }: { row: StageRow; index: number; onChange: (row: StageRow) => void; onRemove: () => void }) {
  const { t } = useTranslation();
  const ref = useRef<HTMLLIElement>(null);
  const handle = useRef<HTMLButtonElement>(null);
  const [over, setOver] = useState(false);
  useEffect(() => {
    const element = ref.current;
    const dragHandle = handle.current;
    if (!element || !dragHandle) return;
    const stopDrag = draggable({ element, dragHandle, getInitialData: () => ({ stageIndex: index }) });
    const stopDrop = dropTargetForElements({
      element,
      getData: () => ({ stageIndex: index }),
      onDragEnter: () => setOver(true),
      onDragLeave: () => setOver(false),
      onDrop: () => setOver(false),
    });
    return () => {
      stopDrag();
      stopDrop();
    };
  }, [index]);
  return (
    <li ref={ref} data-stage-row={index} className={cn("flex items-center gap-2 rounded-xl border bg-white p-2", over ? "border-vorn" : "border-gray-200")}>
      <button ref={handle} type="button" aria-label={t("onboarding.environment.drag_stage", "Arrastar etapa")} className="cursor-grab text-gray-400">
        <GripVertical className="size-4" aria-hidden="true" />
      </button>
      <ColorEmojiButton
        name={row.name}
        color={row.color}
        emoji={row.emoji}
        closeOnPick={false}
        onColor={(color) => onChange({ ...row, color })}
        onEmoji={(emoji) => onChange({ ...row, emoji })}
      />
      <input
        aria-label={t("onboarding.environment.stage_name", "Nome da etapa")}
        placeholder={t("onboarding.environment.stage_name", "Nome da etapa")}
        value={row.name}
        onChange={(event) => onChange({ ...row, name: event.target.value })}
        className="h-9 flex-1 rounded-lg border border-transparent px-2 text-sm outline-none focus:border-gray-300"
      />
      <button type="button" aria-label={t("remove", "Remover")} onClick={onRemove} className="rounded p-1 text-gray-400 hover:bg-gray-100 hover:text-gray-700">
        <X className="size-4" aria-hidden="true" />
      </button>
    </li>
  );
}

/** The stages of the first environment, renamed, recoloured and reordered by dragging. */
export function StageList({ rows, onRowsChange, onAdd }: { rows: StageRow[]; onRowsChange: (rows: StageRow[]) => void; onAdd: () => void }) {
  const { t } = useTranslation();
  const latest = useAsRef(rows);
  useEffect(
    () =>
      monitorForElements({
        onDrop: ({ source, location }) => {
          const target = location.current.dropTargets[0];
          const from = Number(source.data.stageIndex);
          const to = Number(target?.data.stageIndex);
          if (!Number.isInteger(from) || !Number.isInteger(to)) return;
          const moved = moveItem(latest.current, from, to);
          if (moved !== latest.current) onRowsChange(moved);
        },
      }),
    [onRowsChange, latest],
  );
  return (
    <div className="flex flex-col gap-2">
      <div className="flex items-center justify-between">
        <p className="text-sm font-medium text-gray-700">{t("onboarding.environment.stages", "Etapas")}</p>
        <button type="button" aria-label={t("onboarding.environment.add_stage", "Adicionar etapa")} onClick={onAdd} className="rounded-lg p-1.5 text-gray-600 hover:bg-gray-100">
          <Plus className="size-4" aria-hidden="true" />
        </button>
      </div>
      <ol className="flex flex-col gap-2">
        {rows.map((row, index) => (
          <Row
            key={row.id}
            row={row}
            index={index}
            onChange={(changed) => onRowsChange(rows.map((r) => (r.id === row.id ? changed : r)))}
            onRemove={() => onRowsChange(rows.filter((r) => r.id !== row.id))}
          />
        ))}
      </ol>
    </div>
  );
}
