import { Check, ChevronDown, Download, Loader2, Play } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "../../core/ui/cn";
import { downloadUrlWithToast } from "../../desktop-bridge";
import { AudioPlayer, ChatImageViewer, ChatVideoPlayer, FileAttachmentCard, tileExtension, type MediaItem } from "../../media";
import { serviceFileSrc } from "./service-file";
import { mediaAddress, mediaKind, mediaName, splitMedia, type MediaEntry, type UploadProgress } from "./media-entries";

/** Saves one file under a cleaned name: another person chose it, so it never picks the folder or the device. */
export function downloadMedia(media: MediaEntry, ownPending = false): Promise<unknown> {
  const src = serviceFileSrc(mediaAddress(media), ownPending);
  if (!src) return Promise.reject(new Error("not a service file"));
  return downloadUrlWithToast(src, mediaName(media));
}

const DONE_FADE_MS = 1_200;
const DONE_GONE_MS = 1_500;

/** A finished upload's check: it starts fading after 1,200 ms and is gone at 1,500 ms. */
function DoneCheck({ size }: { size: number }) {
  const [phase, setPhase] = useState<"shown" | "fading" | "gone">("shown");
  useEffect(() => {
    const fade = setTimeout(() => setPhase("fading"), DONE_FADE_MS);
    const gone = setTimeout(() => setPhase("gone"), DONE_GONE_MS);
    return () => (clearTimeout(fade), clearTimeout(gone));
  }, []);
  if (phase === "gone") return null;
  return (
    <div data-slot="upload-progress" data-state="done" className={cn(RING_LAYER, "transition-opacity duration-300", phase === "fading" && "opacity-0")}>
      <span className="flex items-center justify-center rounded-full bg-emerald-500 text-white" style={{ width: size, height: size }}>
        <Check className="size-1/2" aria-hidden="true" />
      </span>
    </div>
  );
}

const RING_LAYER = "absolute inset-0 flex items-center justify-center rounded-[inherit] bg-black/30";

/** An entry's upload: its share as an arc of a ring; a queued entry shows the empty ring. */
export function ProgressRing({ progress, size }: { progress: UploadProgress; size: number }) {
  if (progress._done) return <DoneCheck size={size} />;
  const radius = (size - 3) / 2;
  const circumference = 2 * Math.PI * radius;
  const value = progress._queued ? 0 : Math.min(100, Math.max(0, progress._progress ?? 0));
  return (
    <div data-slot="upload-progress" data-state={progress._queued ? "queued" : "running"} aria-label={`${value}%`} className={RING_LAYER}>
      <svg width={size} height={size} viewBox={`0 0 ${size} ${size}`} className="-rotate-90">
        <circle cx={size / 2} cy={size / 2} r={radius} fill="none" strokeWidth={3} className="stroke-white/40" />
        {!progress._queued && (
          <circle cx={size / 2} cy={size / 2} r={radius} fill="none" strokeWidth={3} className="stroke-white" strokeDasharray={circumference} strokeDashoffset={circumference * (1 - value / 100)} />
        )}
      </svg>
    </div>
  );
}

interface Shown {
  entry: MediaEntry;
  src: string | null;
  name: string;
}

function VideoPoster({ src, name, onPlay }: { src: string; name: string; onPlay: () => void }) {
  const { t } = useTranslation();
  return (
    <button type="button" data-slot="video-poster" onClick={onPlay} aria-label={t("chat_page.media.play_video", { name, defaultValue: "Reproduzir {{name}}" })} className="relative block h-full w-full bg-black">
      <video src={src} muted preload="none" playsInline className="pointer-events-none h-full w-full object-contain" />
      <span className="absolute inset-0 m-auto flex size-12 items-center justify-center rounded-full bg-black/60 text-white">
        <Play className="size-5" aria-hidden="true" />
      </span>
    </button>
  );
}

function VisualTile({ shown, compact, pending, onOpen, onDownload }: { shown: Shown; compact: boolean; pending: boolean; onOpen: () => void; onDownload: () => void }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(true);
  const [broken, setBroken] = useState(false);
  // The player's controls are built on the first play: a long timeline keeps only a still frame per video.
  const [playing, setPlaying] = useState(false);
  const video = mediaKind(shown.entry.type) === "video";
  return (
    <div data-slot="message-visual" data-kind={video ? "video" : "image"} className={cn("flex flex-col gap-1", compact ? "w-full" : "w-full max-w-96")}>
      <button type="button" aria-expanded={open} onClick={() => setOpen(!open)} className="flex min-w-0 items-center gap-1 text-left text-xs text-muted-foreground hover:text-foreground">
        <span className="truncate">{shown.name}</span>
        <ChevronDown className={cn("size-3 shrink-0 transition-transform", !open && "-rotate-90")} aria-hidden="true" />
      </button>
      {open && (
        <div className="group/visual relative aspect-[8/5] w-full overflow-hidden rounded-md border bg-muted">
          {shown.src && !video && !broken && (
            <button type="button" onClick={onOpen} aria-label={t("chat_page.media.open", { name: shown.name, defaultValue: "Abrir {{name}}" })} className="block h-full w-full">
              <img src={shown.src} alt={shown.name} loading="lazy" onError={() => setBroken(true)} className="h-full w-full object-cover" />
            </button>
          )}
          {shown.src && video && (playing ? <ChatVideoPlayer src={shown.src} name={shown.name} autoPlay /> : <VideoPoster src={shown.src} name={shown.name} onPlay={() => setPlaying(true)} />)}
          {pending && <ProgressRing progress={shown.entry} size={40} />}
          {!pending && shown.src && (
            <button
              type="button"
              aria-label={t("chat_page.messages.actions.download", "Baixar")}
              onClick={onDownload}
              className="absolute top-2 right-2 rounded-md bg-black/50 p-1.5 text-white opacity-0 group-hover/visual:opacity-100 focus-visible:opacity-100"
            >
              <Download className="size-4" aria-hidden="true" />
            </button>
          )}
        </div>
      )}
    </div>
  );
}

export interface MessageMediaProps {
  medias: readonly MediaEntry[];
  /** The message is still being sent: entries show their upload progress. */
  isPending?: boolean;
  /** The user's own message being sent: its local files may be shown. */
  ownPending?: boolean;
  compact?: boolean;
}

/** A message's pictures and videos, then its sounds, then its other files; pictures, videos and PDFs open in the viewer. */
export function MessageMedia({ medias, isPending = false, ownPending = false, compact = false }: MessageMediaProps) {
  const [viewing, setViewing] = useState<{ items: MediaItem[]; index: number } | null>(null);
  if (medias.length === 0) return null;
  const show = (entry: MediaEntry): Shown => ({ entry, src: serviceFileSrc(mediaAddress(entry), ownPending), name: mediaName(entry) });
  const split = splitMedia(medias);
  const visual = split.visual.map(show);
  const viewable = visual.filter((shown) => shown.src);
  const visualItems: MediaItem[] = viewable.map((shown) => ({ url: shown.src!, name: shown.name, kind: mediaKind(shown.entry.type) === "video" ? "video" : "image" }));
  const download = (shown: Shown) => () => void downloadMedia(shown.entry, ownPending).catch(() => undefined);

  return (
    <div data-slot="message-media" className="mt-1 flex flex-col gap-2">
      {visual.length > 0 && (
        <div className={cn("grid gap-2", compact ? "grid-cols-1" : "grid-cols-[repeat(auto-fill,minmax(12rem,24rem))]")}>
          {visual.map((shown, index) => (
            <VisualTile
              key={shown.entry.id ?? `${index}-${shown.src}`}
              shown={shown}
              compact={compact}
              pending={isPending}
              onOpen={() => setViewing({ items: visualItems, index: viewable.indexOf(shown) })}
              onDownload={download(shown)}
            />
          ))}
        </div>
      )}
      {split.audio.map(show).map((shown, index) => (
        <div key={shown.entry.id ?? `audio-${index}`} className="relative w-fit">
          {shown.src && <AudioPlayer src={shown.src} />}
          {isPending && !shown.entry._done && (
            <div className="absolute inset-0 flex items-center justify-center rounded-full bg-background/60">
              <Loader2 className="size-5 animate-spin" aria-label="…" />
            </div>
          )}
        </div>
      ))}
      {split.files.map(show).map((shown, index) => (
        <div key={shown.entry.id ?? `file-${index}`} className="relative w-fit max-w-full rounded-lg">
          <FileAttachmentCard
            name={shown.name}
            size={shown.entry.size}
            url={shown.src ?? undefined}
            mime={shown.entry.type}
            compact={compact}
            onDownload={shown.src && !isPending ? download(shown) : undefined}
            onOpenPdf={
              shown.src && tileExtension(shown.name, shown.src, shown.entry.type) === "pdf"
                ? () => setViewing({ items: [{ url: shown.src!, name: shown.name, kind: "document", isPdf: true }], index: 0 })
                : undefined
            }
          />
          {isPending && <ProgressRing progress={shown.entry} size={32} />}
        </div>
      ))}
      {viewing && <ChatImageViewer items={viewing.items} index={viewing.index} onIndexChange={(index) => setViewing((v) => v && { ...v, index })} onClose={() => setViewing(null)} />}
    </div>
  );
}
