import { ChevronLeft, ChevronRight, Download, X, ZoomIn, ZoomOut } from "lucide-react";
import { useEffect, useState } from "react";
import { createPortal } from "react-dom";
import { useTranslation } from "react-i18next";
import { downloadUrlWithToast } from "../../../desktop-bridge";
import { clickZoom, panWithin, typedZoom, zoomIn, zoomOut, MAX_ZOOM, MIN_ZOOM } from "./preview-zoom";

export interface PreviewImage {
  src: string;
  name: string;
}

const round = "grid size-10 place-items-center rounded-full bg-white/10 text-white hover:bg-white/20 disabled:opacity-30";

/** The document's pictures full screen, one at a time, with zoom from 50 % to 200 %. */
export function ImagePreview({ images, start, onClose }: { images: readonly PreviewImage[]; start: number; onClose: () => void }) {
  const { t } = useTranslation();
  const [index, setIndex] = useState(start);
  const [zoom, setZoom] = useState(100);
  const [offset, setOffset] = useState({ x: 0, y: 0 });
  const [typing, setTyping] = useState<string | null>(null);
  const image = images[index];
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => event.key === "Escape" && onClose();
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [onClose]);
  if (!image) return null;
  const show = (next: number) => {
    setIndex(next);
    setZoom(100);
    setOffset({ x: 0, y: 0 });
  };
  const applyZoom = (next: number) => {
    setZoom(next);
    if (next <= 100) setOffset({ x: 0, y: 0 });
  };
  return createPortal(
    <div
      role="dialog"
      aria-modal="true"
      data-slot="image-preview"
      className="fixed inset-0 z-[100] flex flex-col bg-black/90"
      onWheel={(event) => {
        if (zoom <= 100) return;
        const picture = (event.currentTarget.querySelector("img")?.getBoundingClientRect() ?? { width: 0, height: 0 }) as { width: number; height: number };
        setOffset((current) => ({ x: panWithin(current.x, event.deltaX, picture.width), y: panWithin(current.y, event.deltaY, picture.height) }));
      }}
    >
      <div className="flex items-center justify-end gap-2 p-3">
        <button type="button" className={round} aria-label={t("media_viewer.zoom_out", "Diminuir zoom")} disabled={zoom <= MIN_ZOOM} onClick={() => applyZoom(zoomOut(zoom))}>
          <ZoomOut className="size-5" />
        </button>
        {typing === null ? (
          <button type="button" data-slot="zoom-percent" className="min-w-14 text-sm text-white" onClick={() => setTyping(String(zoom))}>
            {zoom}%
          </button>
        ) : (
          <input
            autoFocus
            aria-label="Zoom"
            value={typing}
            onChange={(event) => setTyping(event.target.value)}
            onBlur={() => setTyping(null)}
            onKeyDown={(event) => {
              if (event.key !== "Enter") return;
              const next = typedZoom(typing);
              if (next !== undefined) applyZoom(next);
              setTyping(null);
            }}
            className="w-16 rounded bg-white/10 px-1 text-center text-sm text-white"
          />
        )}
        <button type="button" className={round} aria-label={t("media_viewer.zoom_in", "Aumentar zoom")} disabled={zoom >= MAX_ZOOM} onClick={() => applyZoom(zoomIn(zoom))}>
          <ZoomIn className="size-5" />
        </button>
        <button type="button" className={round} aria-label={t("media_viewer.download", "Baixar")} onClick={() => void downloadUrlWithToast(image.src, image.name)}>
          <Download className="size-5" />
        </button>
        <button type="button" className={round} aria-label={t("media_viewer.close", "Fechar")} onClick={onClose}>
          <X className="size-5" />
        </button>
      </div>
      <div className="relative flex flex-1 items-center justify-center overflow-hidden">
        <button type="button" className={`${round} absolute left-4`} aria-label={t("media_viewer.previous", "Anterior")} disabled={index === 0} onClick={() => show(index - 1)}>
          <ChevronLeft className="size-5" />
        </button>
        <img
          src={image.src}
          alt={image.name}
          onClick={() => applyZoom(clickZoom(zoom))}
          className="max-h-full max-w-full cursor-zoom-in object-contain"
          style={{ transform: `translate(${offset.x}px, ${offset.y}px) scale(${zoom / 100})` }}
        />
        <button type="button" className={`${round} absolute right-4`} aria-label={t("media_viewer.next", "Próximo")} disabled={index === images.length - 1} onClick={() => show(index + 1)}>
          <ChevronRight className="size-5" />
        </button>
      </div>
    </div>,
    document.body,
  );
}
