// Files of a cell: chips fitting its lines; a panel to drop, browse and remove.
import { X } from "lucide-react";
import { useRef, useState, type DragEvent } from "react";
import { useTranslation } from "react-i18next";
import { cn, Popover, PopoverAnchor, PopoverContent, toast } from "../../../core/ui";
import { fileRecordsOf } from "../model/file-records";
import { POPOVER_ATTR, type VariantCellProps } from "./cell-props";
import { Chips } from "./ChoiceCells";
import { checkFiles, DEFAULT_MAX_FILE_SIZE, DEFAULT_MAX_FILES, formatFileSize, rejectionMessage } from "./file-checks";

export function FileCell(p: VariantCellProps) {
  const { t } = useTranslation();
  const files = fileRecordsOf(p.value);
  const [dragging, setDragging] = useState(false);
  const [limitNote, setLimitNote] = useState<string | null>(null);
  const input = useRef<HTMLInputElement>(null);

  const add = (list: readonly File[]) => {
    const { taken, rejected } = checkFiles(list, files.length, p.config);
    const message = rejectionMessage(rejected);
    if (message) toast.error(message);
    if (rejected.some((r) => r.reason.startsWith("Maximum"))) {
      setLimitNote(`Maximum ${p.config.maxFiles ?? DEFAULT_MAX_FILES} files allowed`);
      setTimeout(() => setLimitNote(null), 2000);
    }
    if (taken.length > 0) void p.actions.addFiles(p.rowIndex, p.columnId, taken);
  };
  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    setDragging(false);
    if (!p.readOnly) add([...event.dataTransfer.files]);
  };
  const dropProps = {
    onDragOver: (e: DragEvent) => {
      e.preventDefault();
      setDragging(true);
    },
    onDragLeave: () => setDragging(false),
    onDrop,
  };
  const chips = (
    <span {...dropProps} className={cn("block w-full", dragging && "ring-2 ring-vorn")}>
      <Chips labels={files.map((f) => (f.uploading ? `${f.name}…` : f.name))} width={p.width} lines={p.lines} />
    </span>
  );
  if (!p.editing) return chips;
  return (
    <Popover open onOpenChange={(open) => !open && p.actions.stopEditing()}>
      <PopoverAnchor asChild>{chips}</PopoverAnchor>
      <PopoverContent {...POPOVER_ATTR} align="start" className="w-[400px] p-3">
        <button
          type="button"
          {...dropProps}
          onClick={() => input.current?.click()}
          className={cn("flex w-full flex-col items-center gap-1 rounded-md border border-dashed border-gray-300 p-4 text-sm", dragging && "border-vorn bg-vorn/5")}
        >
          <span>{dragging ? t("grid_drop_files", "Drop files here") : t("grid_drag_files", "Drag files here")}</span>
          <span className="text-xs text-gray-500">{t("grid_browse_files", "or click to browse")}</span>
          <span className="text-xs text-gray-500">
            {t("grid_max_size", "Max size: ")}
            {formatFileSize(p.config.maxFileSize ?? DEFAULT_MAX_FILE_SIZE)} · {limitNote ?? `${p.config.maxFiles ?? DEFAULT_MAX_FILES} files`}
          </span>
        </button>
        <input ref={input} type="file" hidden multiple={p.config.multiple ?? true} accept={p.config.accept} onChange={(e) => add([...(e.target.files ?? [])])} />
        {files.length > 0 && (
          <ul className="mt-2 flex flex-col gap-1 text-sm">
            {files.map((file) => (
              <li key={file.id} className="flex items-center gap-2">
                <span className="min-w-0 flex-1 truncate">{file.name}</span>
                <span className="text-xs text-gray-500">{file.uploading ? t("grid_uploading", "Uploading...") : formatFileSize(file.size)}</span>
                <button type="button" disabled={file.uploading} aria-label={`${t("remove_text", "Remover")} ${file.name}`} onClick={() => void p.actions.removeFiles(p.rowIndex, p.columnId, [file.id])}>
                  <X className="size-3.5" aria-hidden />
                </button>
              </li>
            ))}
            <li>
              <button
                type="button"
                className="text-xs text-gray-500 hover:text-gray-800"
                onClick={() => void p.actions.removeFiles(p.rowIndex, p.columnId, files.filter((f) => !f.uploading).map((f) => f.id))}
              >
                {t("grid_clear_all", "Clear all")}
              </button>
            </li>
          </ul>
        )}
      </PopoverContent>
    </Popover>
  );
}
