import { useMemo, useState } from "react";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";
import { useFileDrop } from "../composer/file-drop";
import type { ScheduleDialogProps } from "../composer/schedule-entry";
import { ScheduleAttachments, kindOfType, type ScheduleTile } from "./ScheduleAttachments";
import { ScheduleMessageDialog } from "./ScheduleMessageDialog";
import { useScheduleWhen } from "./schedule-when";
import { useScheduleMessage } from "./scheduled-queries";
import { useScheduledNotice } from "./scheduled-notice";
import { machineZone, momentOf, nextFullHour } from "./scheduled-time";

/** The zone the chosen time is read in, named as it is. */
export function zoneDescription(): string {
  const zone = machineZone();
  if (zone.brasilia) return i18n.t("chat_page.compose_schedule.timezone", "Fuso horário: Brasília");
  return i18n.t("chat_page.compose_schedule.timezone_named", { defaultValue: "Fuso horário: {{zone}}", zone: zone.name });
}

/** "Programar mensagem" from the composer: its text, files and clips, sent by the service at the chosen time. */
export function ComposerScheduleDialog({ chatId, text: draft, files, onAddFiles, onRemoveFile, contentFor, replyTo, onScheduled, onClose }: ScheduleDialogProps) {
  const [start] = useState(() => nextFullHour(new Date()));
  const [text, setText] = useState(draft);
  const when = useScheduleWhen(start);
  const schedule = useScheduleMessage();
  const { showNotice } = useScheduledNotice();
  const drop = useFileDrop((dropped) => onAddFiles(dropped));
  const tiles = useMemo<ScheduleTile[]>(() => files.map((file, at) => ({ key: String(at), name: file.name, kind: kindOfType(file.type), file })), [files]);

  const save = async () => {
    const content = contentFor(text);
    if (!content) {
      toast.error(i18n.t("chat_page.compose_schedule.empty", "Por favor, digite uma mensagem ou adicione um anexo para agendar."));
      return;
    }
    const moment = momentOf(when.date, when.time);
    if (!moment || moment.getTime() <= Date.now()) {
      toast.error(i18n.t("chat_page.compose_schedule.future", "Por favor, escolha uma data e hora no futuro."));
      return;
    }
    try {
      await schedule.mutateAsync({ params: { chat_id: chatId }, body: { content: { ...content, scheduled_at: moment.toISOString() }, parent_id: replyTo?.id ?? null } });
    } catch {
      // The draft stays in the composer and the dialog open, to try again.
      toast.error(i18n.t("error_scheduling_message", "Erro ao programar mensagem"));
      return;
    }
    showNotice(chatId);
    onScheduled();
    onClose();
  };

  return (
    <ScheduleMessageDialog
      open
      onOpenChange={(open) => (open ? undefined : onClose())}
      title={i18n.t("chat_page.compose_schedule.title", "Programar mensagem")}
      description={zoneDescription()}
      text={text}
      onTextChange={setText}
      {...when}
      onSave={() => void save()}
      saveLabel={i18n.t("chat_page.compose_schedule.submit", "Programar mensagem")}
      isSaving={schedule.isPending}
      onCancel={onClose}
      cancelLabel={i18n.t("cancel", "Cancelar")}
      {...drop.handlers}
      dragOverlay={
        drop.dragOver ? (
          <div className="pointer-events-none absolute inset-0 flex items-center justify-center rounded-xl border-2 border-dashed border-vorn bg-background/80 text-sm font-medium">
            {i18n.t("chat_page.scheduled.drop_here", "Solte os arquivos aqui")}
          </div>
        ) : null
      }
    >
      <ScheduleAttachments tiles={tiles} onAdd={onAddFiles} onRemove={(key) => onRemoveFile(Number(key))} />
    </ScheduleMessageDialog>
  );
}
