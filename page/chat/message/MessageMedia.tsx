import { Download, FileText } from "lucide-react";
import { useTranslation } from "react-i18next";
import { settings } from "../../core/config";
import { safeMediaSrc } from "../../core/links";
import { cleanFileName, downloadFile, downloadWithToast } from "../../desktop-bridge";
import type { ChatMedia } from "../api/chat-records";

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

/** A message's pictures, videos, sounds, PDFs (in a sandboxed frame) and other files. */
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
        if (src && type === "application/pdf") {
          return (
            <div key={media.id} className="flex flex-col gap-1">
              <iframe title={media.name} src={src} sandbox="" className="h-64 w-80 rounded-md border bg-white" />
              <FileTile media={media} src={src} ownPending={ownPending} />
            </div>
          );
        }
        return <FileTile key={media.id} media={media} src={src} ownPending={ownPending} />;
      })}
    </div>
  );
}
