// The small tool strip at the right edge of a list cell: edit, open, copy.
import { Check, Copy, ExternalLink, Pencil } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode, type SyntheticEvent } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "../../../core/ui";

export interface CellHoverActionsProps {
  isVisible?: boolean;
  onEdit?: () => void;
  onOpen?: () => void;
  onCopy?: () => void;
  editIcon?: ReactNode;
  editLabel?: string;
}

const COPIED_MS = 2000;
// nothing pressed in the strip reaches the cell underneath
const stop = (event: SyntheticEvent) => event.stopPropagation();

export function CellHoverActions({ isVisible = false, onEdit, onOpen, onCopy, editIcon, editLabel }: CellHoverActionsProps) {
  const { t } = useTranslation();
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const copy = () => {
    if (copied || !onCopy) return;
    onCopy();
    setCopied(true);
    timer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };
  const button = "inline-flex size-6 items-center justify-center rounded text-gray-500 hover:bg-gray-100 hover:text-gray-800";
  return (
    <span
      data-slot="cell-hover-actions"
      onPointerDown={stop}
      onMouseDown={stop}
      onClick={stop}
      onDoubleClick={stop}
      className={cn(
        "absolute top-1/2 right-1 z-10 -translate-y-1/2 items-center gap-0.5 rounded-md border bg-white px-0.5 shadow-sm dark:bg-(--d3)",
        isVisible ? "flex" : "hidden group-hover/cell:flex",
      )}
    >
      {onEdit && (
        <button type="button" aria-label={editLabel ?? t("edit", "Editar")} className={button} onClick={onEdit}>
          {editIcon ?? <Pencil className="size-3.5" aria-hidden />}
        </button>
      )}
      {onEdit && (onOpen || onCopy) && <span className="h-4 w-px bg-gray-200" aria-hidden />}
      {onOpen && (
        <button type="button" aria-label={t("open_text", "Abrir")} className={button} onClick={onOpen}>
          <ExternalLink className="size-3.5" aria-hidden />
        </button>
      )}
      {onCopy && (
        <button type="button" aria-label={t("copy_text", "Copiar")} className={button} onClick={copy}>
          {copied ? <Check className="size-3.5 text-green-600" aria-hidden /> : <Copy className="size-3.5" aria-hidden />}
        </button>
      )}
    </span>
  );
}
