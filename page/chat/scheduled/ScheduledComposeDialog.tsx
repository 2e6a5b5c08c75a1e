import { useMemo, useState } from "react";
import { toast } from "../../core/ui/toast";
import { useFileDrop } from "../composer/file-drop";
import { addScheduledFiles } from "./scheduled-files";
import { ScheduleAttachments, kindOfType, type ScheduleTile } from "./ScheduleAttachments";
import { ScheduleMessageDialog } from "./ScheduleMessageDialog";
import { checkedMoment, useScheduleWhen } from "./schedule-when";
import { st } from "./ScheduledRow";
import { useScheduleMessage } from "./scheduled-queries";
import { nextFullHour } from "./scheduled-time";

/** "Agendar mensagem" on a chat's scheduled page: a new message and its time. */
export function ScheduledComposeDialog({ chatId, onClose }: { chatId: string; onClose: () => void }) {
  const [start] = useState(() => nextFullHour(new Date()));
  const [text, setText] = useState("");
  const when = useScheduleWhen(start);
  const [files, setFiles] = useState<File[]>([]);
  const schedule = useScheduleMessage();
  const add = (incoming: readonly File[]) => setFiles((current) => addScheduledFiles(current, incoming));
  const drop = useFileDrop(add);
  const tiles = useMemo<ScheduleTile[]>(() => files.map((file, at) => ({ key: String(at), name: file.name, kind: kindOfType(file.type), file })), [files]);

  const save = async () => {
    const trimmed = text.trim();
    const moment = checkedMoment(trimmed !== "" || files.length > 0, when);
    if (!moment) return;
    try {
      await schedule.mutateAsync({
        params: { chat_id: chatId },
        body: { content: { ...(trimmed ? { text: trimmed } : {}), ...(files.length ? { medias: files } : {}), scheduled_at: moment.toISOString() } },
      });
    } catch {
      toast.error(st("toast.schedule_error", "Erro ao agendar mensagem"));
      return;
    }
    toast.success(st("toast.scheduled", "Mensagem agendada"));
    onClose();
  };

  return (
    <ScheduleMessageDialog
      open
      onOpenChange={(open) => (open ? undefined : onClose())}
      title={st("compose.title", "Agendar mensagem")}
      description={st("compose.description", "Escreva a mensagem e escolha quando enviar.")}
      text={text}
      onTextChange={setText}
      {...when}
      onSave={() => void save()}
      saveLabel={st("compose.save", "Agendar")}
      isSaving={schedule.isPending}
      onCancel={onClose}
      cancelLabel={st("compose.cancel", "Cancelar")}
      {...drop.handlers}
    >
      <ScheduleAttachments tiles={tiles} onAdd={add} onRemove={(key) => setFiles(files.filter((_, at) => String(at) !== key))} />
    </ScheduleMessageDialog>
  );
}
