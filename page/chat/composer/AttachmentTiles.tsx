import { X } from "lucide-react";
import { useState } from "react";
import { fileExtension, formatUploadSize } from "../../outbox";
import { i18n } from "../../core/translations";
import { Dialog, DialogContent, DialogTitle } from "../../core/ui/dialog";

const isVisual = (file: File) => file.type.startsWith("image/") || file.type.startsWith("video/");

/**
 * A picture or video of a file not sent yet, from a local address made while
 * the element is shown and released when it goes.
 */
function LocalMedia({ file, className, controls = false }: { file: File; className: string; controls?: boolean }) {
  const attach = (element: HTMLImageElement | HTMLVideoElement | null) => {
    if (!element) return;
    const url = URL.createObjectURL(file);
    element.src = url;
    return () => URL.revokeObjectURL(url);
  };
  if (file.type.startsWith("video/")) return <video ref={attach} muted={!controls} controls={controls} autoPlay={controls} className={className} />;
  return <img ref={attach} alt={file.name} className={className} />;
}

function RemoveButton({ onRemove }: { onRemove: () => void }) {
  const label = i18n.t("chat_page.composer.remove", "Remover");
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      onClick={onRemove}
      className="bg-background absolute -top-1.5 -right-1.5 flex size-5 items-center justify-center rounded-full border shadow-sm"
    >
      <X className="size-3" aria-hidden="true" />
    </button>
  );
}

function VisualTile({ file, onOpen, onRemove }: { file: File; onOpen: () => void; onRemove: () => void }) {
  return (
    <li data-slot="composer-attachment" data-name={file.name} className="relative size-20 shrink-0">
      <button type="button" className="size-full overflow-hidden rounded-md border" onClick={onOpen} aria-label={file.name || i18n.t("chat_page.composer.preview", "Pré-visualização")}>
        <LocalMedia file={file} className="size-full object-cover" />
      </button>
      <RemoveButton onRemove={onRemove} />
    </li>
  );
}

function FileTile({ file, onRemove }: { file: File; onRemove: () => void }) {
  const badge = (fileExtension(file.name) ?? "file").slice(0, 4).toUpperCase();
  return (
    <li data-slot="composer-attachment" data-name={file.name} className="relative flex h-20 w-52 shrink-0 items-center gap-2 rounded-md border px-2">
      <span className="shrink-0 rounded bg-slate-200 px-1.5 py-1 text-xs font-bold text-slate-700">{badge}</span>
      <span className="min-w-0 flex-1">
        <span className="block truncate text-sm font-medium">{file.name}</span>
        <span className="text-muted-foreground block text-xs">{formatUploadSize(file.size)}</span>
      </span>
      <RemoveButton onRemove={onRemove} />
    </li>
  );
}

/** The files of the draft: thumbnails for pictures and videos, tiles for the rest. */
export function AttachmentTiles({ files, onRemove }: { files: readonly File[]; onRemove: (index: number) => void }) {
  const [preview, setPreview] = useState<File | null>(null);
  if (files.length === 0) return null;
  return (
    <>
      <ul data-slot="composer-attachments" className="flex gap-3 overflow-x-auto px-3 pt-3 pb-1">
        {files.map((file, index) =>
          isVisual(file) ? (
            <VisualTile key={index} file={file} onOpen={() => setPreview(file)} onRemove={() => onRemove(index)} />
          ) : (
            <FileTile key={index} file={file} onRemove={() => onRemove(index)} />
          ),
        )}
      </ul>
      <Dialog open={preview !== null} onOpenChange={(open) => !open && setPreview(null)}>
        {preview ? (
          <DialogContent showCloseButton={false} className="max-w-3xl">
            <DialogTitle>{preview.name || i18n.t("chat_page.composer.preview", "Pré-visualização")}</DialogTitle>
            <LocalMedia file={preview} controls className="max-h-[70vh] w-full object-contain" />
            <button type="button" className="justify-self-end rounded-md border px-3 py-1.5 text-sm" onClick={() => setPreview(null)}>
              {i18n.t("chat_page.composer.close", "Fechar")}
            </button>
          </DialogContent>
        ) : null}
      </Dialog>
    </>
  );
}
