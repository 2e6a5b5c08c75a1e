import { Download } from "lucide-react";
import { useTranslation } from "react-i18next";
import { cn } from "../core/ui/cn";
import { fileBadgeColors, fileBadgeText, formatFileSize, shortFileName, tileExtension } from "./file-kinds";

export interface FileAttachmentCardProps {
  name: string;
  size?: number;
  url?: string;
  mime?: string;
  onDownload?: () => void;
  /** A PDF opens here (in the viewer); without it, and for other files, the address opens in a new tab. */
  onOpenPdf?: () => void;
  compact?: boolean;
}

/** The colour-coded badge of a file's extension. */
export function FileExtensionBadge({ extension, className }: { extension: string; className?: string }) {
  return (
    <span data-slot="file-badge" style={fileBadgeColors(extension)} className={cn("flex h-9 w-10 shrink-0 items-center justify-center rounded-md text-[10px] font-bold", className)}>
      {fileBadgeText(extension)}
    </span>
  );
}

/** A file that is not a picture, video or sound: its badge, name and size. */
export function FileAttachmentCard({ name, size, url, mime, onDownload, onOpenPdf, compact = false }: FileAttachmentCardProps) {
  const { t } = useTranslation();
  const extension = tileExtension(name, url, mime);
  const sizeText = formatFileSize(size) || fileBadgeText(extension);
  const open = () => {
    if (extension === "pdf" && onOpenPdf) onOpenPdf();
    else if (url) window.open(url, "_blank", "noopener,noreferrer");
  };
  return (
    <div data-slot="file-tile" data-extension={extension} className={cn("group/file relative flex items-center gap-3 rounded-lg border bg-background p-2 text-sm", compact ? "w-full" : "w-[340px] max-w-full")}>
      <button type="button" onClick={open} title={name} aria-label={name} className="flex min-w-0 flex-1 items-center gap-3 text-left">
        <FileExtensionBadge extension={extension} />
        <span className="min-w-0 flex-1">
          <span className="block truncate font-medium">{compact ? shortFileName(name) : name}</span>
          <span className="block text-xs text-muted-foreground">{sizeText}</span>
        </span>
      </button>
      {onDownload && (
        <button
          type="button"
          aria-label={`${t("chat_page.messages.actions.download", "Baixar")} ${name}`}
          onClick={onDownload}
          className="rounded p-1.5 text-muted-foreground opacity-0 group-hover/file:opacity-100 focus-visible:opacity-100 hover:bg-accent"
        >
          <Download className="size-4" aria-hidden="true" />
        </button>
      )}
    </div>
  );
}
