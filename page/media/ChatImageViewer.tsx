// The full-screen viewer of pictures, videos and documents, shared by chat,
// card attachments, the grid's file cells and WhatsApp.
import { ChevronLeft, ChevronRight, Download, FileText, Minus, Plus, X } from "lucide-react";
import { createElement, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { createPortal } from "react-dom";
import { useTranslation } from "react-i18next";
import { safeMediaSrc } from "../core/links";
import { cn } from "../core/ui/cn";
import { cleanFileName, downloadUrlWithToast, isDesktop } from "../desktop-bridge";
import { isPdfDocument } from "./file-kinds";
import { usePdfRenderer } from "./pdf-renderer-slot";
import { BUTTON_STEP, panBy, UNZOOMED, zoomBy, zoomByWheel, zoomPercent, type ZoomState } from "./viewer-zoom";

export interface MediaItem {
  url: string;
  name?: string;
  kind: "image" | "video" | "document";
  isPdf?: boolean;
}

export interface ChatImageViewerProps {
  items: readonly MediaItem[];
  /** The item shown; nothing while closed. */
  index: number | null;
  onIndexChange: (index: number) => void;
  onClose: () => void;
}

const round = "flex size-10 items-center justify-center rounded-full bg-white/10 text-white hover:bg-white/20 disabled:opacity-30";

export function ChatImageViewer({ items, index, onIndexChange, onClose }: ChatImageViewerProps) {
  const { t } = useTranslation();
  const open = index !== null && index >= 0 && index < items.length;
  // Zoom belongs to the item shown: another item starts unzoomed.
  const shownKey = open ? `${index}:${items[index]!.url}` : "";
  const [zoomed, setZoomed] = useState<{ key: string; state: ZoomState }>({ key: "", state: UNZOOMED });
  const zoom = zoomed.key === shownKey ? zoomed.state : UNZOOMED;
  const setZoom = (next: ZoomState | ((state: ZoomState) => ZoomState)) =>
    setZoomed((current) => {
      const base = current.key === shownKey ? current.state : UNZOOMED;
      return { key: shownKey, state: typeof next === "function" ? next(base) : next };
    });
  const [dragging, setDragging] = useState(false);
  const last = useRef<{ x: number; y: number } | null>(null);
  const stage = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    // Taken in the capture phase, before dialogs and editors underneath see the key.
    const onKey = (event: KeyboardEvent) => {
      const step = event.key === "ArrowLeft" ? -1 : event.key === "ArrowRight" ? 1 : 0;
      if (event.key !== "Escape" && (step === 0 || !items[index! + step])) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      if (step === 0) onClose();
      else onIndexChange(index! + step);
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [open, index, items, onClose, onIndexChange]);

  const item = open ? items[index] : undefined;
  useEffect(() => {
    const element = stage.current;
    if (!element || item?.kind !== "image") return;
    // A non-passive listener: the wheel zooms the picture instead of scrolling the page behind.
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      setZoomed((current) => ({ key: shownKey, state: zoomByWheel(current.key === shownKey ? current.state : UNZOOMED, event.deltaY) }));
    };
    element.addEventListener("wheel", onWheel, { passive: false });
    return () => element.removeEventListener("wheel", onWheel);
  }, [item?.kind, shownKey]);

  if (!item || index === null) return null;
  const src = safeMediaSrc(item.url);
  const name = item.name || item.url;
  const download = () => void downloadUrlWithToast(item.url, cleanFileName(item.name || "arquivo")).catch(() => undefined);
  const closeOnBackdrop = (event: { target: EventTarget; currentTarget: EventTarget }) => event.target === event.currentTarget && onClose();

  const onPointerDown = (event: ReactPointerEvent) => {
    if (zoom.zoom <= 1) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    last.current = { x: event.clientX, y: event.clientY };
    setDragging(true);
  };
  const onPointerMove = (event: ReactPointerEvent) => {
    if (!last.current) return;
    const dx = event.clientX - last.current.x;
    const dy = event.clientY - last.current.y;
    last.current = { x: event.clientX, y: event.clientY };
    setZoom((state) => panBy(state, dx, dy));
  };
  const endDrag = () => {
    last.current = null;
    setDragging(false);
  };

  let content;
  if (!src) content = null;
  else if (item.kind === "video") content = <video key={src} src={src} controls autoPlay playsInline className="max-h-full max-w-full" />;
  else if (item.kind === "document") content = <DocumentView url={src} name={name} pdf={isPdfDocument(item.url, item.name, item.isPdf)} onDownload={download} />;
  else
    content = (
      <img
        key={src}
        src={src}
        alt={name}
        draggable={false}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={endDrag}
        onPointerCancel={endDrag}
        data-zoom={zoom.zoom}
        className={cn("max-h-full max-w-full object-contain select-none", zoom.zoom > 1 && (dragging ? "cursor-grabbing" : "cursor-grab"))}
        style={{
          transform: `translate(${zoom.x}px, ${zoom.y}px) scale(${zoom.zoom})`,
          transition: dragging ? "none" : "transform 0.15s ease-out",
        }}
      />
    );

  return createPortal(
    <div role="dialog" aria-modal="true" aria-label={name} data-slot="media-viewer" className="fixed inset-0 z-[200] flex flex-col bg-black/90" onClick={closeOnBackdrop}>
      <div className={cn("absolute right-4 z-10 flex gap-2", isDesktop() ? "top-12" : "top-4")}>
        <button type="button" aria-label={t("chat_page.messages.actions.download", "Baixar")} onClick={download} className={round}>
          <Download className="size-5" aria-hidden="true" />
        </button>
        <button type="button" aria-label={t("chat_page.image_viewer.close", "Fechar")} onClick={onClose} className={round}>
          <X className="size-5" aria-hidden="true" />
        </button>
      </div>
      <div className="flex min-h-0 flex-1 items-center gap-3 px-4 py-16" onClick={closeOnBackdrop}>
        <button type="button" aria-label={t("chat_page.image_viewer.previous", "Anterior")} disabled={index === 0} onClick={() => onIndexChange(index - 1)} className={round}>
          <ChevronLeft className="size-6" aria-hidden="true" />
        </button>
        <div ref={stage} data-slot="media-viewer-stage" className="flex h-full min-w-0 flex-1 items-center justify-center overflow-hidden" onClick={closeOnBackdrop}>
          {content}
        </div>
        <button type="button" aria-label={t("chat_page.image_viewer.next", "Próximo")} disabled={index === items.length - 1} onClick={() => onIndexChange(index + 1)} className={round}>
          <ChevronRight className="size-6" aria-hidden="true" />
        </button>
      </div>
      <div className="absolute inset-x-0 bottom-4 flex flex-col items-center gap-2 text-sm text-white">
        {item.kind === "image" && (
          <div data-slot="zoom-group" className="flex items-center gap-1 rounded-full bg-white/10 p-1">
            <button type="button" aria-label={t("chat_page.image_viewer.zoom_out", "Diminuir zoom")} onClick={() => setZoom((s) => zoomBy(s, -BUTTON_STEP))} className="rounded-full p-1.5 hover:bg-white/20">
              <Minus className="size-4" aria-hidden="true" />
            </button>
            <button type="button" aria-label={t("chat_page.image_viewer.reset_zoom", "Resetar zoom")} onClick={() => setZoom(UNZOOMED)} className="min-w-14 rounded-full px-2 py-1 tabular-nums hover:bg-white/20">
              {zoomPercent(zoom)}
            </button>
            <button type="button" aria-label={t("chat_page.image_viewer.zoom_in", "Aumentar zoom")} onClick={() => setZoom((s) => zoomBy(s, BUTTON_STEP))} className="rounded-full p-1.5 hover:bg-white/20">
              <Plus className="size-4" aria-hidden="true" />
            </button>
          </div>
        )}
        {items.length > 1 && <span data-slot="media-viewer-count" className="tabular-nums text-white/70">{`${index + 1} / ${items.length}`}</span>}
      </div>
    </div>,
    document.body,
  );
}

function DocumentView({ url, name, pdf, onDownload }: { url: string; name: string; pdf: boolean; onDownload: () => void }) {
  const { t } = useTranslation();
  const Renderer = usePdfRenderer();
  const label = t("chat_page.messages.actions.download", "Abrir / Baixar");
  const fallback = (
    <button type="button" onClick={onDownload} className="rounded-md bg-white px-4 py-2 text-sm text-neutral-900">
      {label}
    </button>
  );
  if (pdf)
    return (
      <div data-slot="media-viewer-document" className="flex h-full w-full max-w-4xl justify-center overflow-auto rounded-md bg-neutral-800">
        {Renderer ? createElement(Renderer, { url, fallback: <div className="m-auto">{fallback}</div> }) : <div className="m-auto">{fallback}</div>}
      </div>
    );
  return (
    <div data-slot="media-viewer-document" className="flex flex-col items-center gap-3 rounded-lg bg-white/10 p-8 text-white">
      <FileText className="size-12" aria-hidden="true" />
      <span className="max-w-md truncate">{name}</span>
      <a href={url} target="_blank" rel="noopener noreferrer" className="rounded-md bg-white px-4 py-2 text-sm text-neutral-900">
        {label}
      </a>
    </div>
  );
}
