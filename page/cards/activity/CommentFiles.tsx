// A comment's files under its text: images as thumbnails opening the media
// viewer, videos in a player, other files as download cards.
import { useState } from "react";
import { downloadUrlWithToast } from "../../desktop-bridge";
import { FileTypeIcon, extensionOfName } from "../../core/files";
import { safeImageSrc, safeMediaSrc } from "../../core/links/safe-url";
import { formatUploadSize } from "../../outbox";
import { ChatImageViewer } from "../../media";
import { fileUrl, isImageFile, isVideoFile, type CommentFile } from "../comments";

const THUMB = ["750", "1500", "original", "250"] as const;
const FULL = ["1500", "original", "750", "250"] as const;

export function FileCard({ name, size, onClick, extra }: { name: string; size?: number | null; onClick?: () => void; extra?: React.ReactNode }) {
  const extension = extensionOfName(name);
  return (
    <div data-slot="comment-file" className="flex w-56 items-center gap-2 rounded-md border bg-muted/40 p-2">
      <button type="button" onClick={onClick} className="flex min-w-0 flex-1 items-center gap-2 text-left" disabled={!onClick}>
        <span className="flex size-9 shrink-0 items-center justify-center rounded bg-background">
          <FileTypeIcon extension={extension} className="size-5" />
        </span>
        <span className="min-w-0">
          <span className="block truncate text-xs font-medium">{name}</span>
          {typeof size === "number" && <span className="block text-[11px] text-muted-foreground">{formatUploadSize(size)}</span>}
        </span>
      </button>
      {extra}
    </div>
  );
}

export function CommentFiles({ files }: { files: readonly CommentFile[] }) {
  const [viewing, setViewing] = useState<number | null>(null);
  const images = files.filter(isImageFile);
  const media = images.flatMap((f) => {
    const url = safeImageSrc(fileUrl(f, FULL));
    return url ? [{ url, name: f.original_name, kind: "image" as const }] : [];
  });
  if (files.length === 0) return null;
  return (
    <div className="mt-2 flex flex-col gap-2">
      {images.length > 0 && (
        <div className="flex flex-wrap gap-2">
          {images.map((f, i) => {
            const src = safeImageSrc(fileUrl(f, THUMB));
            return src ? (
              <button key={f.id} type="button" onClick={() => setViewing(i)} className="aspect-video w-full max-w-[370px] overflow-hidden rounded-md border">
                <img src={src} alt={f.original_name} className="size-full object-cover" loading="lazy" />
              </button>
            ) : null;
          })}
        </div>
      )}
      {files.filter(isVideoFile).map((f) => {
        const src = safeMediaSrc(fileUrl(f, ["original"]));
        return src ? <video key={f.id} src={src} controls className="w-full max-w-[370px] rounded-md" /> : null;
      })}
      <div className="flex flex-wrap gap-2">
        {files
          .filter((f) => !isImageFile(f) && !isVideoFile(f))
          .map((f) => {
            const url = fileUrl(f, ["original"]);
            return <FileCard key={f.id} name={f.original_name} size={f.size_bytes} {...(url ? { onClick: () => void downloadUrlWithToast(url, f.original_name) } : {})} />;
          })}
      </div>
      {viewing !== null && <ChatImageViewer items={media} index={viewing} onIndexChange={setViewing} onClose={() => setViewing(null)} />}
    </div>
  );
}
