// The tile of a file that is not shown as an image: a video's first frame, a
// PDF's first page, a text file's first lines, else the type's glyph.
import { useEffect, useRef, useState } from "react";
import { Play } from "lucide-react";
import { cn } from "../../core/ui/cn";
import { FileTypeIcon, fileTypeTextClass, previewKind } from "../../core/files";
import { AnnexExtensionBadge } from "./AnnexExtensionBadge";
import { finishedPdfThumbnail, renderPdfThumbnail } from "./pdf-thumbnail";
import { extensionLabel, isVideoAnnex, safeMediaSrc, type PreviewableFile } from "./previewable";
import { fetchTextPreview, finishedTextPreview } from "./text-preview";
import { useNearView } from "../../core/hooks";

export interface AnnexFileThumbnailProps {
  attachment: PreviewableFile;
  iconClassName?: string;
  labelClassName?: string;
}

type Preview = { kind: "picture"; src: string } | { kind: "excerpt"; text: string } | null;

function finishedPreview(kind: string | null, url: string | null): Preview | undefined {
  if (!kind || !url) return null;
  if (kind === "pdf") {
    const picture = finishedPdfThumbnail(url);
    return picture === undefined ? undefined : picture ? { kind: "picture", src: picture } : null;
  }
  const text = finishedTextPreview(url);
  return text === undefined ? undefined : text === null ? null : { kind: "excerpt", text };
}

export function AnnexFileThumbnail({ attachment, iconClassName = "size-8", labelClassName = "text-[9px]" }: AnnexFileThumbnailProps) {
  const extension = attachment.extension ?? "";
  const kind = previewKind(extension);
  const url = safeMediaSrc(attachment.urls?.original);
  const video = isVideoAnnex(attachment) && url !== null;
  const box = useRef<HTMLDivElement>(null);
  const near = useNearView(box, !video && kind !== null && url !== null);
  const [loaded, setLoaded] = useState<{ url: string; preview: Preview } | null>(null);

  useEffect(() => {
    if (!near || !kind || !url || finishedPreview(kind, url) !== undefined) return;
    let live = true;
    const work =
      kind === "pdf"
        ? renderPdfThumbnail(url).then((src): Preview => (src ? { kind: "picture", src } : null))
        : fetchTextPreview(url).then((text): Preview => (text === null ? null : { kind: "excerpt", text }));
    void work.then((preview) => {
      // a tile that went away, or now shows another file, ignores the answer
      if (live) setLoaded({ url, preview });
    });
    return () => {
      live = false;
    };
  }, [near, kind, url]);

  if (video) {
    return (
      <div ref={box} data-slot="annex-file-thumbnail" data-preview="video" className="relative size-full overflow-hidden bg-black">
        <video src={`${url}#t=0.1`} muted preload="metadata" playsInline className="size-full object-cover" />
        <span className="pointer-events-none absolute inset-0 flex items-center justify-center">
          <span className="flex size-8 items-center justify-center rounded-full bg-black/60 text-white">
            <Play className="size-4 translate-x-px fill-current" aria-hidden="true" />
          </span>
        </span>
        <AnnexExtensionBadge extension={extension} />
      </div>
    );
  }

  const preview = near && url ? (finishedPreview(kind, url) ?? (loaded?.url === url ? loaded.preview : undefined)) : undefined;
  if (preview?.kind === "picture") {
    return (
      <div ref={box} data-slot="annex-file-thumbnail" data-preview="pdf" className="relative size-full overflow-hidden bg-white">
        <img src={preview.src} alt="" draggable={false} className="size-full object-cover object-top" />
        <AnnexExtensionBadge extension={extension} />
      </div>
    );
  }
  if (preview?.kind === "excerpt") {
    return (
      <div ref={box} data-slot="annex-file-thumbnail" data-preview="text" className="relative size-full overflow-hidden bg-white">
        <pre className="size-full overflow-hidden p-1.5 font-mono text-[6px] leading-[1.35] break-words whitespace-pre-wrap text-neutral-700">{preview.text}</pre>
        <AnnexExtensionBadge extension={extension} />
      </div>
    );
  }
  return (
    <div ref={box} data-slot="annex-file-thumbnail" data-preview="icon" className="flex size-full flex-col items-center justify-center gap-1 bg-muted/40">
      <FileTypeIcon extension={extension} className={iconClassName} />
      <span className={cn("font-semibold uppercase", fileTypeTextClass(extension), labelClassName)}>{extensionLabel(extension)}</span>
    </div>
  );
}
