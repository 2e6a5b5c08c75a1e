import { X } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { fileExtension, formatUploadSize } from "../../outbox";
import { i18n } from "../../core/translations";
import { Dialog, DialogContent, DialogTitle } from "../../core/ui/dialog";

const isVisual = (file: File) => file.type.startsWith("image/") || file.type.startsWith("video/");

/** A local address for a file, released when the tile goes. */
function useLocalUrl(file: File): string {
  const url = useMemo(() => URL.createObjectURL(file), [file]);
  useEffect(() => () => URL.revokeObjectURL(url), [url]);
  return url;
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

function VisualTile({ file, onOpen, onRemove }: { file: File; onOpen: (url: string) => void; onRemove: () => void }) {
  const url = useLocalUrl(file);
  return (
    <li data-slot="composer-attachment" data-name={file.name} className="relative size-20 shrink-0">
      <button type="button" className="size-full overflow-hidden rounded-md border" onClick={() => onOpen(url)} aria-label={file.name || i18n.t("chat_page.composer.preview", "Pré-visualização")}>
        {file.type.startsWith("video/") ? <video src={url} muted className="size-full object-cover" /> : <img src={url} alt="" className="size-full object-cover" />}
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

interface Preview {
  file: File;
  url: string;
}

/** The files of the draft: thumbnails for pictures and videos, tiles for the rest. */
export function AttachmentTiles({ files, onRemove }: { files: readonly File[]; onRemove: (index: number) => void }) {
  const [preview, setPreview] = useState<Preview | null>(null);
  if (files.length === 0) return null;
  return (
    <>
      <ul data-slot="composer-attachments" className="flex gap-3 overflow-x-auto px-3 pt-3 pb-1">
        {files.map((file, index) =>
          isVisual(file) ? (
            <VisualTile key={index} file={file} onOpen={(url) => setPreview({ file, url })} onRemove={() => onRemove(index)} />
          ) : (
            <FileTile key={index} file={file} onRemove={() => onRemove(index)} />
          ),
        )}
      </ul>
      <Dialog open={preview !== null} onOpenChange={(open) => !open && setPreview(null)}>
        {preview ? (
          <DialogContent showCloseButton={false} className="max-w-3xl">
            <DialogTitle>{preview.file.name || i18n.t("chat_page.composer.preview", "Pré-visualização")}</DialogTitle>
            {preview.file.type.startsWith("video/") ? (
              <video src={preview.url} controls autoPlay className="max-h-[70vh] w-full" />
            ) : (
              <img src={preview.url} alt={preview.file.name} className="max-h-[70vh] w-full object-contain" />
            )}
            <button type="button" className="justify-self-end rounded-md border px-3 py-1.5 text-sm" onClick={() => setPreview(null)}>
              {i18n.t("chat_page.composer.close", "Fechar")}
            </button>
          </DialogContent>
        ) : null}
      </Dialog>
    </>
  );
}
