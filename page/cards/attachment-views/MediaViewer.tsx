// A full-window viewer of a card's pictures and videos, stepping through them
// in list order.
import { useEffect } from "react";
import { createPortal } from "react-dom";
import { ChevronLeft, ChevronRight, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { safeMediaSrc } from "../../core/links";

export interface MediaItem {
  url: string;
  name: string;
  kind: "image" | "video" | "document";
  isPdf?: boolean;
}

export interface MediaViewerProps {
  items: readonly MediaItem[];
  index: number | null;
  onIndexChange: (index: number) => void;
  onClose: () => void;
}

export function MediaViewer({ items, index, onIndexChange, onClose }: MediaViewerProps) {
  const { t } = useTranslation();
  const open = index !== null && index >= 0 && index < items.length;

  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        event.preventDefault();
        event.stopImmediatePropagation();
        onClose();
      } else if (event.key === "ArrowLeft" && index! > 0) onIndexChange(index! - 1);
      else if (event.key === "ArrowRight" && index! < items.length - 1) onIndexChange(index! + 1);
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [open, index, items.length, onClose, onIndexChange]);

  if (!open) return null;
  const item = items[index]!;
  const src = safeMediaSrc(item.url);
  const step = "flex size-10 items-center justify-center rounded-full bg-white/10 text-white hover:bg-white/20 disabled:opacity-30";
  return createPortal(
    <div role="dialog" aria-modal="true" aria-label={item.name} data-slot="media-viewer" className="fixed inset-0 z-[100] flex flex-col bg-black/90" onClick={(e) => e.target === e.currentTarget && onClose()}>
      <div className="flex items-center gap-3 px-4 py-3 text-sm text-white">
        <span className="min-w-0 flex-1 truncate" title={item.name}>
          {item.name}
        </span>
        <span className="text-white/60 tabular-nums">{`${index + 1} / ${items.length}`}</span>
        <button type="button" aria-label={t("close_text", "Fechar")} onClick={onClose} className={step}>
          <X className="size-5" aria-hidden="true" />
        </button>
      </div>
      <div className="flex min-h-0 flex-1 items-center gap-3 px-4 pb-4" onClick={(e) => e.target === e.currentTarget && onClose()}>
        <button type="button" aria-label={t("previous_text", "Anterior")} disabled={index === 0} onClick={() => onIndexChange(index - 1)} className={step}>
          <ChevronLeft className="size-6" aria-hidden="true" />
        </button>
        <div className="flex min-h-0 min-w-0 flex-1 items-center justify-center self-stretch" onClick={(e) => e.target === e.currentTarget && onClose()}>
          {src &&
            (item.kind === "video" ? (
              <video key={src} src={src} controls autoPlay className="max-h-full max-w-full" />
            ) : (
              <img key={src} src={src} alt={item.name} className="max-h-full max-w-full object-contain" />
            ))}
        </div>
        <button type="button" aria-label={t("next_text", "Avançar")} disabled={index === items.length - 1} onClick={() => onIndexChange(index + 1)} className={step}>
          <ChevronRight className="size-6" aria-hidden="true" />
        </button>
      </div>
    </div>,
    document.body,
  );
}
