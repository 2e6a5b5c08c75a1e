// Files added to the composer or the edit form, before they are sent: image
// and video previews from local addresses (released when removed) and cards
// for the rest.
import { useEffect, useMemo } from "react";
import { X } from "lucide-react";
import { FileCard } from "./CommentFiles";

function Preview({ file, onRemove }: { file: File; onRemove: () => void }) {
  const url = useMemo(() => URL.createObjectURL(file), [file]);
  useEffect(() => () => URL.revokeObjectURL(url), [url]);
  const remove = (
    <button type="button" aria-label="Remover" onClick={onRemove} className="absolute -top-1.5 -right-1.5 rounded-full bg-foreground p-0.5 text-background">
      <X className="size-3" />
    </button>
  );
  return (
    <div data-slot="new-comment-file" className="relative size-20 overflow-hidden rounded-md border">
      {file.type.startsWith("video/") ? <video src={url} className="size-full object-cover" muted /> : <img src={url} alt={file.name} className="size-full object-cover" />}
      {remove}
    </div>
  );
}

export function NewFiles({ files, onRemove }: { files: readonly File[]; onRemove: (index: number) => void }) {
  if (files.length === 0) return null;
  return (
    <div className="flex flex-wrap gap-2 pt-2">
      {files.map((file, i) =>
        file.type.startsWith("image/") || file.type.startsWith("video/") ? (
          <Preview key={`${file.name}-${i}`} file={file} onRemove={() => onRemove(i)} />
        ) : (
          <div key={`${file.name}-${i}`} data-slot="new-comment-file">
            <FileCard
              name={file.name}
              size={file.size}
              extra={
                <button type="button" aria-label="Remover" onClick={() => onRemove(i)} className="rounded p-0.5 text-muted-foreground hover:text-foreground">
                  <X className="size-3.5" />
                </button>
              }
            />
          </div>
        ),
      )}
    </div>
  );
}
