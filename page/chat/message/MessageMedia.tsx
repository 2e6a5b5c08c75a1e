import { Download, FileText } from "lucide-react";
import { createElement, useState } from "react";
import { useTranslation } from "react-i18next";
import { Dialog, DialogContent, DialogTitle } from "../../core/ui/dialog";
import { settings } from "../../core/config";
import { safeMediaSrc } from "../../core/links";
import { cleanFileName, downloadFile, downloadWithToast } from "../../desktop-bridge";
import type { ChatMedia } from "../api/chat-records";
import { usePdfPreview } from "./pdf-preview-slot";

const SERVICE_ORIGIN = new URL(settings.apiBaseUrl).origin;

/**
 * Where a message's file may be shown from: the service's own file addresses,
 * and the page's object URLs for the user's own messages still being sent.
 */
export function serviceFileSrc(url: unknown, ownPending = false): string | null {
  const checked = safeMediaSrc(url);
  if (!checked) return null;
  if (checked.startsWith("blob:")) return ownPending ? checked : null;
  if (checked.startsWith("data:")) return null;
  try {
    return new URL(checked, window.location.href).origin === SERVICE_ORIGIN ? checked : null;
  } catch {
    return null;
  }
}

/** Saves one file under a cleaned name: another person chose it, so it never picks the folder or the device. */
export function downloadMedia(media: ChatMedia, ownPending = false): Promise<unknown> {
  const src = serviceFileSrc(media.url, ownPending);
  const name = cleanFileName(media.name || "arquivo");
  if (!src) return Promise.reject(new Error("not a service file"));
  return downloadWithToast(downloadFile(src, name), name);
}

function FileTile({ media, src, ownPending }: { media: ChatMedia; src: string | null; ownPending: boolean }) {
  const { t } = useTranslation();
  const name = cleanFileName(media.name || t("chat_page.download.default_name", "arquivo"));
  return (
    <div data-slot="file-tile" className="flex max-w-80 items-center gap-2 rounded-md border bg-background px-3 py-2 text-sm">
      <FileText className="size-5 shrink-0 text-muted-foreground" aria-hidden="true" />
      <span className="min-w-0 flex-1 truncate">{name}</span>
      {src && (
        <button type="button" aria-label={`${t("download", "Baixar")} ${name}`} onClick={() => void downloadMedia(media, ownPending).catch(() => undefined)} className="rounded p-1 hover:bg-accent">
          <Download className="size-4" aria-hidden="true" />
        </button>
      )}
    </div>
  );
}

/**
 * A PDF: its tile opens a preview drawn by pdf.js (never a frame of the file,
 * which the file's sandboxing headers leave blank), "Baixar" saves it.
 */
function PdfTile({ media, src, ownPending }: { media: ChatMedia; src: string; ownPending: boolean }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const Preview = usePdfPreview();
  const name = cleanFileName(media.name || t("chat_page.download.default_name", "arquivo"));
  const tile = <FileTile media={media} src={src} ownPending={ownPending} />;
  return (
    <div data-slot="pdf-tile" className="flex items-center gap-1">
      {tile}
      <button type="button" onClick={() => setOpen(true)} className="rounded px-2 py-1 text-sm text-vorn-700 hover:bg-accent">
        {t("chat_page.download.preview", "Visualizar")}
      </button>
      <Dialog open={open} onOpenChange={setOpen}>
        <DialogContent className="flex h-[85vh] max-w-4xl flex-col gap-2 bg-neutral-800 p-4">
          <DialogTitle className="truncate text-sm text-white">{name}</DialogTitle>
          <div className="flex min-h-0 flex-1">{Preview ? createElement(Preview, { url: src, fallback: <div className="m-auto">{tile}</div> }) : <div className="m-auto">{tile}</div>}</div>
        </DialogContent>
      </Dialog>
    </div>
  );
}

/** A message's pictures, videos, sounds, PDFs (previewed by pdf.js) and other files. */
export function MessageMedia({ medias, ownPending = false }: { medias: readonly ChatMedia[]; ownPending?: boolean }) {
  if (medias.length === 0) return null;
  return (
    <div data-slot="message-media" className="mt-1 flex flex-wrap gap-2">
      {medias.map((media) => {
        const src = serviceFileSrc(media.url, ownPending);
        const type = media.type ?? "";
        if (src && type.startsWith("image/")) {
          return <img key={media.id} src={src} alt={media.name} loading="lazy" className="max-h-64 max-w-80 rounded-md border object-contain" />;
        }
        if (src && type.startsWith("video/")) return <video key={media.id} src={src} controls preload="metadata" className="max-h-64 max-w-80 rounded-md" />;
        if (src && type.startsWith("audio/")) return <audio key={media.id} src={src} controls preload="metadata" />;
        if (src && type === "application/pdf") return <PdfTile key={media.id} media={media} src={src} ownPending={ownPending} />;
        return <FileTile key={media.id} media={media} src={src} ownPending={ownPending} />;
      })}
    </div>
  );
}
