import { X } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { ChatImageViewer, formatFileSize, type MediaItem } from "../../media";
import { serviceFileSrc } from "../../chat";
import type { WpAttachment } from "../api/wp-admin-records";
import { wpExtensionOf } from "./wp-limits";

interface Tile {
  key: string;
  name: string;
  size?: number;
  kind: "image" | "video" | "document";
  url: string | null;
  onRemove: () => void;
}

const badge = (name: string) => (wpExtensionOf(name).replace(".", "").slice(0, 4).toUpperCase() || "FILE");
const kindOf = (type: string): Tile["kind"] => (type.startsWith("image") ? "image" : type.startsWith("video") ? "video" : "document");

/** Object URLs of the picked files, released when the files change or the composer goes away. */
function useObjectUrls(files: File[]): string[] {
  const urls = useMemo(() => files.map((file) => (kindOf(file.type) === "document" ? "" : URL.createObjectURL(file))), [files]);
  useEffect(() => () => urls.forEach((url) => url && URL.revokeObjectURL(url)), [urls]);
  return urls;
}

/** The files and template attachments waiting in the composer, with "Remover" and the viewer. */
export function ComposerTiles({ files, onRemoveFile, attachments, onRemoveAttachment }: { files: File[]; onRemoveFile: (index: number) => void; attachments: WpAttachment[]; onRemoveAttachment: (index: number) => void }) {
  const urls = useObjectUrls(files);
  const [viewing, setViewing] = useState<number | null>(null);
  const tiles: Tile[] = [
    ...files.map((file, index) => ({ key: `f${index}-${file.name}`, name: file.name, size: file.size, kind: kindOf(file.type), url: urls[index] || null, onRemove: () => onRemoveFile(index) })),
    ...attachments.map((attachment, index) => ({
      key: `a${index}-${attachment.url}`,
      name: attachment.fileName || (attachment.type === "image" ? "imagem" : attachment.type === "video" ? "vídeo" : "anexo"),
      kind: attachment.type,
      url: serviceFileSrc(attachment.url),
      onRemove: () => onRemoveAttachment(index),
    })),
  ];
  if (tiles.length === 0) return null;
  const items: MediaItem[] = tiles.filter((tile) => tile.url).map((tile) => ({ url: tile.url!, name: tile.name, kind: tile.kind }));
  return (
    <ul className="flex flex-wrap gap-2" aria-label="Arquivos anexados">
      {tiles.map((tile) => (
        <li key={tile.key} className="group relative" title={tile.size === undefined ? tile.name : `${tile.name} · ${formatFileSize(tile.size)}`}>
          <button
            type="button"
            aria-label={`Visualizar ${tile.name}`}
            className="flex size-14 items-center justify-center overflow-hidden rounded-md border bg-muted text-[10px] font-semibold"
            onClick={() => tile.url && setViewing(items.findIndex((item) => item.url === tile.url))}
          >
            {tile.url && tile.kind === "image" ? <img src={tile.url} alt="" className="size-full object-cover" /> : tile.url && tile.kind === "video" ? <video src={tile.url} muted className="size-full object-cover" /> : badge(tile.name)}
          </button>
          <button type="button" aria-label={`Remover ${tile.name}`} onClick={tile.onRemove} className="absolute -top-1.5 -right-1.5 rounded-full bg-background p-0.5 shadow">
            <X className="size-3" />
          </button>
        </li>
      ))}
      {viewing !== null && viewing >= 0 && <ChatImageViewer items={items} index={viewing} onIndexChange={setViewing} onClose={() => setViewing(null)} />}
    </ul>
  );
}
