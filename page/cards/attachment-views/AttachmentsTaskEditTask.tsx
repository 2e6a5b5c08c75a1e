// The attachments tab of task details: every file of the card, the card's
// background uploads, and intake by picker, drop and paste.
import { useContext, useEffect, useRef, useState } from "react";
import { OfflineState } from "../../core/components";
import { Paperclip, UploadCloud } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button, TooltipProvider } from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { useNativeFilePicker } from "../../desktop-bridge";
import { EnvironmentContext, hasMinRole } from "../../environments";
import { TaskDetailsContext } from "../task-context/task-details-context";
import { uploadAnnexBatch, useCardAttachments, type Annex } from "../attachments";
import { AttachmentDialogs } from "./AttachmentDialogs";
import { DropOverlay } from "./DropOverlay";
import { SortableAttachments } from "./SortableAttachments";
import { UploadTaskTile } from "./UploadTaskTile";
import { BACKGROUND_UPLOAD_BYTES, gridOf, pastedFileName } from "./attachment-size";
import { useCardUploadQueue } from "./card-upload-queue";
import { downloadAttachment, useAttachmentViews } from "./use-attachment-views";
import { useFileDrop } from "./use-file-drop";

export interface AttachmentsTaskEditTaskProps {
  card_id: number | null | undefined;
  card_uuid: string | null | undefined;
  isPrivate?: boolean;
  canEditContent: boolean;
}

const NO_ATTACHMENTS: Annex[] = [];

function isTyping(target: EventTarget | null): boolean {
  const element = target instanceof Element ? target : null;
  if (!element) return false;
  return Boolean(element.closest("input, textarea, [contenteditable=''], [contenteditable='true']"));
}

/** The files of a paste, renamed when they carry a screenshot's generic name. */
function pastedFiles(event: ClipboardEvent): File[] {
  const now = Date.now();
  return Array.from(event.clipboardData?.files ?? []).map((file) => {
    const name = pastedFileName(file, now);
    return name === file.name ? file : new File([file], name, { type: file.type, lastModified: file.lastModified });
  });
}

export function AttachmentsTaskEditTask({ card_id, card_uuid, isPrivate = false, canEditContent }: AttachmentsTaskEditTaskProps) {
  const { t } = useTranslation();
  const readOnly = useContext(TaskDetailsContext)?.isReadOnly ?? false;
  const environment = useContext(EnvironmentContext)?.environment;
  const role = environment?.user_permission?.role_environment;
  // read-only details change nothing; a private task follows the person's role; elsewhere the environment's role
  const canChange = !readOnly && (isPrivate || role === undefined ? canEditContent : hasMinRole(role, "edit"));
  const grid = gridOf(environment?.annex_grid_size);
  const query = useCardAttachments(card_uuid);
  const list = query.data?.attachments ?? NO_ATTACHMENTS;
  const ids = card_uuid ? { cardId: card_id ?? null, cardUuid: card_uuid } : null;
  const views = useAttachmentViews(ids, list);
  const queue = useCardUploadQueue(card_uuid);
  const [sending, setSending] = useState(false);

  const take = (files: File[]) => {
    if (!ids || !canChange || files.length === 0) return;
    const large = files.filter((file) => file.size >= BACKGROUND_UPLOAD_BYTES);
    const small = files.filter((file) => file.size < BACKGROUND_UPLOAD_BYTES);
    for (const file of large) queue.enqueue(file);
    if (large.length === 1) toast.info(`"${large[0]!.name}" está sendo enviado em segundo plano.`);
    else if (large.length > 1) toast.info(`${large.length} arquivos estão sendo enviados em segundo plano.`);
    if (small.length === 0) return;
    setSending(true);
    void uploadAnnexBatch(small, canChange, ids).finally(() => setSending(false));
  };
  const takeRef = useRef(take);
  useEffect(() => {
    takeRef.current = take;
  });

  const { inputRef: pickerInput, trigger: openPicker, onInputChange: onPicked } = useNativeFilePicker("", take, { multiple: true });
  const { over: dropOver, ref: dropRef, handlers: dropHandlers } = useFileDrop(take, { enabled: true, filesOnly: false });
  const uploading = sending || list.some((annex) => annex._uploading);

  // a paste anywhere in the window, unless it goes into something being typed in
  useEffect(() => {
    const onPaste = (event: ClipboardEvent) => {
      if (isTyping(event.target)) return;
      const files = pastedFiles(event);
      if (files.length === 0) return;
      event.preventDefault();
      takeRef.current(files);
    };
    window.addEventListener("paste", onPaste);
    return () => window.removeEventListener("paste", onPaste);
  }, []);

  const addLabel = t("add_attachment", "Adicionar anexo");
  const input = <input ref={pickerInput} type="file" multiple hidden tabIndex={-1} data-slot="attachments-tab-input" onChange={onPicked} />;

  let body;
  if (query.isPending && query.fetchStatus === "paused") body = <OfflineState description={t("offline_list_description", "Esta lista ainda não foi carregada neste aparelho. Ela aparece quando a conexão voltar.")} />;
  // the empty state only once the list is known: before that an empty tab would say there are no files
  else if (query.data === undefined && !query.isError && Boolean(card_uuid)) {
    body = (
      <div data-slot="attachments-skeleton" className="flex flex-col gap-3" aria-busy="true">
        <div className="h-4 w-40 animate-pulse rounded bg-muted" />
        <div className="flex flex-wrap gap-3">
          {[0, 1, 2, 3].map((i) => (
            <div key={i} className="size-32 animate-pulse rounded-lg bg-muted" />
          ))}
        </div>
      </div>
    );
  } else if (list.length === 0 && queue.tasks.length === 0) {
    body = (
      <div data-slot="attachments-empty" className="flex flex-col items-center gap-3 rounded-xl border border-dashed p-10 text-center">
        <Paperclip className="size-10 animate-bounce text-muted-foreground [animation-duration:2s]" aria-hidden="true" />
        <p className="font-medium">{t("empty_attachment_title", "Adicione o primeiro anexo")}</p>
        <p className="max-w-sm text-sm text-muted-foreground">
          {t("empty_attachment_description", "Arraste arquivos aqui ou clique para enviar. A última imagem vira a capa do card.")}
        </p>
        <Button type="button" onClick={openPicker} disabled={uploading || !canChange}>
          {addLabel}
        </Button>
      </div>
    );
  } else {
    body = (
      <TooltipProvider>
        <SortableAttachments
          attachments={list}
          variant="tab"
          imageVariant={grid.variant}
          canChange={canChange}
          onMove={views.move}
          onOpen={views.open}
          onDownload={downloadAttachment}
          onDelete={views.askDelete}
          className="grid gap-3"
          style={{ gridTemplateColumns: `repeat(auto-fill, minmax(${grid.minWidth}px, 1fr))` }}
          before={
            <>
              {canChange && (
                <div className="flex flex-col gap-1">
                  <button
                    type="button"
                    aria-label={addLabel}
                    title={addLabel}
                    disabled={uploading}
                    onClick={openPicker}
                    className="flex aspect-square w-full items-center justify-center rounded-lg border-2 border-dashed text-muted-foreground hover:border-primary hover:text-primary disabled:opacity-50"
                  >
                    <UploadCloud className="size-10" aria-hidden="true" />
                  </button>
                </div>
              )}
              {queue.tasks.map((task) => (
                <UploadTaskTile key={task.id} task={task} controls={queue.controls} />
              ))}
            </>
          }
        />
      </TooltipProvider>
    );
  }

  return (
    <section ref={dropRef} {...dropHandlers} data-slot="attachments-tab" aria-label={t("attachments_text", "Anexos")} className="relative flex min-h-40 flex-col gap-3 p-1">
      {input}
      {body}
      {dropOver && <DropOverlay />}
      <AttachmentDialogs views={views} />
    </section>
  );
}
