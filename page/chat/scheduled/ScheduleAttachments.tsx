import { FileText, Plus, X } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import { cleanFileName, downloadUrlWithToast } from "../../desktop-bridge";
import { i18n } from "../../core/translations";
import { ChatImageViewer, type MediaItem } from "../../media";
import { MAX_FILES_PER_MESSAGE } from "../composer/attachment-rule";

/** One tile: a file kept from before (by its address) or a new one (by its bytes). */
export interface ScheduleTile {
  key: string;
  name: string;
  kind: "image" | "video" | "file";
  url?: string;
  file?: File;
}

export const kindOfType = (type: string): ScheduleTile["kind"] => (type.startsWith("image") ? "image" : type.startsWith("video") ? "video" : "file");

const t = (key: string, fallback: string, options?: Record<string, unknown>) => i18n.t(`chat_page.scheduled.${key}`, { defaultValue: fallback, ...options });

/** A local address for a new file while its tile is shown. */
function useTileUrl(tile: ScheduleTile): string | undefined {
  const local = useMemo(() => (tile.file && tile.kind !== "file" ? URL.createObjectURL(tile.file) : undefined), [tile.file, tile.kind]);
  useEffect(() => () => (local ? URL.revokeObjectURL(local) : undefined), [local]);
  return tile.url ?? local;
}

function Tile({ tile, onOpen, onRemove }: { tile: ScheduleTile; onOpen: () => void; onRemove?: () => void }) {
  const url = useTileUrl(tile);
  return (
    <li data-slot="schedule-attachment" data-name={tile.name} className="relative size-16 shrink-0">
      <button type="button" onClick={onOpen} aria-label={tile.name} className="flex size-full items-center justify-center overflow-hidden rounded-md border bg-muted">
        {tile.kind === "image" && url ? (
          <img src={url} alt={tile.name} className="size-full object-cover" />
        ) : tile.kind === "video" && url ? (
          <video src={url} muted className="size-full object-cover" />
        ) : (
          <FileText className="size-6 text-muted-foreground" aria-hidden="true" />
        )}
      </button>
      {onRemove ? (
        <button
          type="button"
          aria-label={t("remove_attachment", "Remover anexo")}
          title={t("remove_attachment", "Remover anexo")}
          onClick={onRemove}
          className="absolute -top-1.5 -right-1.5 flex size-5 items-center justify-center rounded-full border bg-background shadow-sm"
        >
          <X className="size-3" aria-hidden="true" />
        </button>
      ) : null}
    </li>
  );
}

export interface ScheduleAttachmentsProps {
  tiles: readonly ScheduleTile[];
  /** Absent when the attachments cannot be changed. */
  onAdd?: (files: File[]) => void;
  onRemove?: (key: string) => void;
}

/** The attachment area of the scheduling dialogs: tiles, "n/10", an add tile while there is room. */
export function ScheduleAttachments({ tiles, onAdd, onRemove }: ScheduleAttachmentsProps) {
  const input = useRef<HTMLInputElement>(null);
  const [viewing, setViewing] = useState<number | null>(null);
  const visual = useMemo(() => tiles.filter((tile) => tile.kind !== "file"), [tiles]);
  // New files get a local address for the viewer while they are listed.
  const items = useMemo<MediaItem[]>(
    () => visual.map((tile) => ({ url: tile.url ?? (tile.file ? URL.createObjectURL(tile.file) : ""), name: tile.name, kind: tile.kind === "video" ? "video" : "image" })),
    [visual],
  );
  useEffect(() => () => items.forEach((item, at) => (visual[at]?.file ? URL.revokeObjectURL(item.url) : undefined)), [items, visual]);
  const open = (tile: ScheduleTile) => {
    if (tile.kind !== "file") setViewing(visual.indexOf(tile));
    else if (tile.url) void downloadUrlWithToast(tile.url, cleanFileName(tile.name || "arquivo")).catch(() => undefined);
  };
  return (
    <section data-slot="schedule-attachments" className="grid gap-2">
      <div className="flex items-center justify-between text-sm font-medium">
        <span>{t("attachments", "Anexos")}</span>
        {onAdd && tiles.length > 0 ? <span className="text-xs text-muted-foreground">{`${tiles.length}/${MAX_FILES_PER_MESSAGE}`}</span> : null}
      </div>
      {tiles.length === 0 && !onAdd ? <p className="text-xs text-muted-foreground">{t("no_attachments", "Nenhum anexo.")}</p> : null}
      <ul className="flex flex-wrap gap-2">
        {tiles.map((tile) => (
          <Tile key={tile.key} tile={tile} onOpen={() => open(tile)} onRemove={onAdd && onRemove ? () => onRemove(tile.key) : undefined} />
        ))}
        {onAdd && tiles.length < MAX_FILES_PER_MESSAGE ? (
          <li className="size-16 shrink-0">
            <button
              type="button"
              onClick={() => input.current?.click()}
              className="flex size-full flex-col items-center justify-center gap-1 rounded-md border border-dashed text-xs text-muted-foreground hover:bg-muted"
            >
              <Plus className="size-4" aria-hidden="true" />
              {t("add", "Adicionar")}
            </button>
          </li>
        ) : null}
      </ul>
      {onAdd && tiles.length === 0 ? <p className="text-xs text-muted-foreground">{t("no_attachments", "Nenhum anexo.")}</p> : null}
      {onAdd ? (
        <input
          ref={input}
          type="file"
          multiple
          hidden
          tabIndex={-1}
          onChange={(event) => {
            const picked = Array.from(event.target.files ?? []);
            event.target.value = "";
            if (picked.length > 0) onAdd(picked);
          }}
        />
      ) : null}
      <ChatImageViewer items={items} index={viewing} onIndexChange={setViewing} onClose={() => setViewing(null)} />
    </section>
  );
}
