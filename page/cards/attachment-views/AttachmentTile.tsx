// One attachment as a square tile: its picture or file preview, the upload
// overlays while it is being sent, and its menu once it is there.
import { useState, type CSSProperties, type HTMLAttributes } from "react";
import { Download, EllipsisVertical, Loader2, Trash2 } from "lucide-react";
import { useTranslation } from "react-i18next";
import { safeMediaSrc } from "../../core/links";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, Tooltip, TooltipContent, TooltipTrigger, cn } from "../../core/ui";
import { annexVariantUrl, isImageAnnex, type Annex } from "../attachments";
import { AnnexExtensionBadge } from "../previews/AnnexExtensionBadge";
import { AnnexFileThumbnail } from "../previews/AnnexFileThumbnail";
import { UploadDoneCheck } from "./UploadDoneCheck";
import { attachmentSizeText } from "./attachment-size";

export interface AttachmentTileProps {
  annex: Annex;
  variant: "strip" | "tab";
  /** The picture size the tab's grid shows. */
  imageVariant?: "250" | "750" | "1500";
  canChange: boolean;
  onOpen: (annex: Annex) => void;
  onDownload: (annex: Annex) => Promise<void>;
  onDelete: (annex: Annex) => void;
  /** Drag handles of the sortable grid. */
  dragProps?: HTMLAttributes<HTMLDivElement>;
  dragStyle?: CSSProperties;
  dragRef?: (element: HTMLElement | null) => void;
  dragging?: boolean;
}

function TileMedia({ annex, variant, imageVariant }: Pick<AttachmentTileProps, "annex" | "variant" | "imageVariant">) {
  const [broken, setBroken] = useState(false);
  const src = isImageAnnex(annex) ? safeMediaSrc(annexVariantUrl(annex, variant === "strip" ? "250" : (imageVariant ?? "750"))) : null;
  if (src && !broken) {
    return (
      <>
        <img
          src={src}
          alt=""
          draggable={false}
          loading="lazy"
          className="size-full object-cover"
          onError={() => {
            if (variant === "tab") console.warn("[attachments] imagem não carregou:", annex.name);
            setBroken(true);
          }}
        />
        {variant === "tab" && !annex._uploading && <AnnexExtensionBadge extension={annex.extension} />}
      </>
    );
  }
  return variant === "strip" ? (
    <AnnexFileThumbnail attachment={annex} iconClassName="size-7" labelClassName="text-[9px]" />
  ) : (
    <AnnexFileThumbnail attachment={annex} iconClassName="size-10" labelClassName="text-[10px]" />
  );
}

function UploadOverlay({ annex, variant }: { annex: Annex; variant: "strip" | "tab" }) {
  if (!annex._uploading) return null;
  const progress = Math.min(100, Math.max(0, annex._progress ?? 0));
  if (annex._queued) {
    return (
      <span className="absolute top-1 left-1 rounded-full bg-black/70 px-1.5 py-0.5 text-[10px] font-medium text-white" data-slot="annex-queued-chip">
        Na fila
      </span>
    );
  }
  if (progress >= 100) return <UploadDoneCheck size={variant === "strip" ? 24 : 40} />;
  return (
    <>
      {variant === "tab" && (
        <span className="absolute inset-0 flex items-center justify-center">
          <span className="flex size-10 items-center justify-center rounded-full bg-black/60 text-white">
            <Loader2 className="size-5 animate-spin" aria-hidden="true" />
          </span>
        </span>
      )}
      <span className="absolute inset-x-0 bottom-0 h-1 bg-black/20" role="progressbar" aria-valuenow={progress} aria-valuemin={0} aria-valuemax={100}>
        <span className="block h-full bg-primary transition-[width]" style={{ width: `${Math.max(4, progress)}%` }} />
      </span>
    </>
  );
}

export function AttachmentTile({ annex, variant, imageVariant, canChange, onOpen, onDownload, onDelete, dragProps, dragStyle, dragRef, dragging }: AttachmentTileProps) {
  const { t } = useTranslation();
  const [downloading, setDownloading] = useState(false);
  const uploading = Boolean(annex._uploading);
  const size = attachmentSizeText(annex.size);
  const download = () => {
    // one download at a time per tile
    if (downloading) return;
    setDownloading(true);
    void onDownload(annex).finally(() => setDownloading(false));
  };
  const details = [annex.extension ? annex.extension.toUpperCase() : "", size].filter(Boolean).join(" · ");
  const square = (
    <div
      ref={dragRef}
      style={dragStyle}
      {...dragProps}
      data-slot="attachment-tile"
      data-uuid={annex.uuid}
      data-uploading={uploading || undefined}
      className={cn(
        "group/tile relative aspect-square w-full overflow-hidden rounded-lg border bg-muted/30 outline-none focus-visible:ring-2 focus-visible:ring-ring",
        !uploading && "cursor-pointer",
        annex._queued && "opacity-55",
        dragging && "z-10 opacity-70 shadow-lg",
      )}
      role="button"
      tabIndex={0}
      aria-label={annex.name}
      onClick={() => !uploading && onOpen(annex)}
      onKeyDown={(event) => {
        if ((event.key === "Enter" || event.key === " ") && event.target === event.currentTarget && !uploading) {
          event.preventDefault();
          onOpen(annex);
        }
      }}
    >
      <TileMedia annex={annex} variant={variant} imageVariant={imageVariant} />
      <UploadOverlay annex={annex} variant={variant} />
      {!uploading && variant === "strip" && (
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <button
              type="button"
              aria-label={t("more_options", "Mais opções")}
              onClick={(event) => event.stopPropagation()}
              onPointerDown={(event) => event.stopPropagation()}
              className="absolute top-1 right-1 flex size-6 items-center justify-center rounded-full bg-black/60 text-white opacity-0 transition group-hover/tile:opacity-100 group-focus-within/tile:opacity-100 focus-visible:opacity-100 data-[state=open]:opacity-100"
            >
              <EllipsisVertical className="size-3.5" aria-hidden="true" />
            </button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end" onClick={(event) => event.stopPropagation()}>
            <DropdownMenuItem onSelect={download}>
              <Download className="size-4" aria-hidden="true" />
              {t("download_attachment", "Baixar anexo")}
            </DropdownMenuItem>
            {canChange && (
              <DropdownMenuItem variant="destructive" onSelect={() => onDelete(annex)}>
                <Trash2 className="size-4" aria-hidden="true" />
                {t("delete_attachment", "Excluir anexo")}
              </DropdownMenuItem>
            )}
          </DropdownMenuContent>
        </DropdownMenu>
      )}
      {!uploading && variant === "tab" && (
        <div className="absolute top-1 right-1 flex gap-1 opacity-0 transition group-hover/tile:opacity-100 group-focus-within/tile:opacity-100">
          <button
            type="button"
            aria-label={t("download_attachment", "Baixar anexo")}
            title={t("download_attachment", "Baixar anexo")}
            disabled={downloading}
            onClick={(event) => {
              event.stopPropagation();
              download();
            }}
            onPointerDown={(event) => event.stopPropagation()}
            className="flex size-7 items-center justify-center rounded-full bg-black/60 text-white hover:bg-black/80 disabled:opacity-60"
          >
            {downloading ? <Loader2 className="size-3.5 animate-spin" aria-hidden="true" /> : <Download className="size-3.5" aria-hidden="true" />}
          </button>
          {canChange && (
            <button
              type="button"
              aria-label={t("delete_attachment", "Excluir anexo")}
              title={t("delete_attachment", "Excluir anexo")}
              onClick={(event) => {
                event.stopPropagation();
                onDelete(annex);
              }}
              onPointerDown={(event) => event.stopPropagation()}
              className="flex size-7 items-center justify-center rounded-full bg-black/60 text-white hover:bg-red-600"
            >
              <Trash2 className="size-3.5" aria-hidden="true" />
            </button>
          )}
        </div>
      )}
    </div>
  );

  if (variant === "strip") {
    return (
      <Tooltip>
        <TooltipTrigger asChild>{square}</TooltipTrigger>
        <TooltipContent side="bottom" className="max-w-60">
          <p className="truncate font-medium">{annex.name}</p>
          {details && <p className="opacity-80">{details}</p>}
        </TooltipContent>
      </Tooltip>
    );
  }
  return (
    <div className="flex min-w-0 flex-col gap-1" data-slot="attachment-tab-tile">
      {square}
      <p className="truncate text-xs font-medium" title={annex.name}>
        {annex.name}
      </p>
      <p className="text-[11px] text-muted-foreground">
        {uploading ? (annex._queued ? "Na fila…" : `Enviando… ${Math.round(Math.min(100, Math.max(0, annex._progress ?? 0)))}%`) : size}
      </p>
    </div>
  );
}
