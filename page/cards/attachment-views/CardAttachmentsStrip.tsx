// The compact attachment strip at the foot of the card's fields: the first
// eight files, an add tile, drops and reordering.
import { useState } from "react";
import { ChevronDown, ChevronRight, Plus } from "lucide-react";
import { useTranslation } from "react-i18next";
import { TooltipProvider, cn } from "../../core/ui";
import { useNativeFilePicker } from "../../desktop-bridge";
import { cardStore } from "../page-cards";
import { uploadAnnexBatch, useCardAttachments, type Annex } from "../attachments";
import { AttachmentDialogs } from "./AttachmentDialogs";
import { DropOverlay } from "./DropOverlay";
import { SortableAttachments } from "./SortableAttachments";
import { downloadAttachment, useAttachmentViews } from "./use-attachment-views";
import { useAttachmentRights } from "./use-attachment-rights";
import { useFileDrop } from "./use-file-drop";

export const STRIP_TILES = 8;

export interface CardAttachmentsStripProps {
  cardId: number | null | undefined;
  cardUuid: string | null | undefined;
}

const NO_ATTACHMENTS: Annex[] = [];

function Strip({ cardId, cardUuid }: { cardId: number | null; cardUuid: string }) {
  const { t } = useTranslation();
  const details = cardStore.useCardDataV2(cardUuid);
  const canChange = useAttachmentRights(details.data?.card);
  const query = useCardAttachments(cardUuid);
  const list = query.data?.attachments ?? NO_ATTACHMENTS;
  const ids = { cardId, cardUuid };
  const views = useAttachmentViews(ids, list);
  const [collapsed, setCollapsed] = useState(false);
  const [sending, setSending] = useState(false);

  const take = (files: File[]) => {
    if (!canChange || files.length === 0) return;
    setSending(true);
    void uploadAnnexBatch(files, canChange, ids).finally(() => setSending(false));
  };
  const { inputRef: pickerInput, trigger: openPicker, onInputChange: onPicked } = useNativeFilePicker("", take, { multiple: true });
  const { over: dropOver, ref: dropRef, handlers: dropHandlers } = useFileDrop(take, { enabled: canChange, filesOnly: true });
  const uploading = sending || list.some((annex) => annex._uploading);
  const toggleLabel = collapsed ? t("expand_text", "Expandir") : t("collapse_text", "Recolher");
  const addLabel = t("add_attachment", "Adicionar anexo");

  return (
    <section ref={dropRef} {...dropHandlers} data-slot="card-attachments-strip" aria-label={t("attachments_text", "Anexos")} className="relative flex flex-col gap-2 rounded-xl border p-3">
      <header className="flex items-center gap-2">
        <button type="button" title={toggleLabel} aria-expanded={!collapsed} onClick={() => setCollapsed((now) => !now)} className="flex items-center gap-1 text-sm font-medium">
          {collapsed ? <ChevronRight className="size-4" aria-hidden="true" /> : <ChevronDown className="size-4" aria-hidden="true" />}
          {t("attachments_text", "Anexos")}
        </button>
        {list.length > 0 && (
          <span data-slot="attachments-count" className="rounded-full bg-muted px-2 py-0.5 text-xs text-muted-foreground tabular-nums">
            {list.length}
          </span>
        )}
        {canChange && (
          <button
            type="button"
            title={addLabel}
            aria-label={addLabel}
            disabled={uploading}
            onClick={openPicker}
            className="ml-auto flex size-7 items-center justify-center rounded-full text-muted-foreground hover:bg-accent hover:text-foreground disabled:opacity-50"
          >
            <Plus className="size-4" aria-hidden="true" />
          </button>
        )}
        <input ref={pickerInput} type="file" multiple hidden tabIndex={-1} data-slot="attachments-strip-input" onChange={onPicked} />
      </header>
      {!collapsed && (
        <TooltipProvider>
          <SortableAttachments
            attachments={list.slice(0, STRIP_TILES)}
            variant="strip"
            canChange={canChange}
            onMove={views.move}
            onOpen={views.open}
            onDownload={downloadAttachment}
            onDelete={views.askDelete}
            className="grid gap-2"
            style={{ gridTemplateColumns: "repeat(auto-fill, minmax(70px, 1fr))" }}
            before={
              canChange && (
                <button
                  type="button"
                  aria-label={addLabel}
                  disabled={uploading}
                  onClick={openPicker}
                  className={cn("flex aspect-square items-center justify-center rounded-lg border-2 border-dashed text-muted-foreground hover:border-primary hover:text-primary disabled:opacity-50")}
                >
                  <Plus className="size-5" aria-hidden="true" />
                </button>
              )
            }
          />
        </TooltipProvider>
      )}
      {dropOver && <DropOverlay />}
      <AttachmentDialogs views={views} />
    </section>
  );
}

export function CardAttachmentsStrip({ cardId, cardUuid }: CardAttachmentsStripProps) {
  if (!cardUuid) return null;
  return <Strip cardId={cardId ?? null} cardUuid={cardUuid} />;
}
