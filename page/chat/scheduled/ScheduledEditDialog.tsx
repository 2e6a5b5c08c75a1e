import { useMemo, useState } from "react";
import { toast } from "../../core/ui/toast";
import type { ChatMedia, ScheduledMessage } from "../api/chat-records";
import { useFileDrop } from "../composer/file-drop";
import { addScheduledFiles } from "./scheduled-files";
import { ScheduleAttachments, kindOfType, type ScheduleTile } from "./ScheduleAttachments";
import { ScheduleMessageDialog } from "./ScheduleMessageDialog";
import { checkedMoment, useScheduleWhen } from "./schedule-when";
import { st } from "./ScheduledRow";
import { useUpdateScheduledMessage } from "./scheduled-queries";
import { keepOrFirstSlot, nearestQuarter, readInstant } from "./scheduled-time";

/** Where the edit starts: the message's time when still ahead, else now, at the nearest quarter hour still offered. */
export function editStart(message: Pick<ScheduledMessage, "scheduled_at">, now: Date): { date: Date; time: string } {
  const at = readInstant(message.scheduled_at);
  const start = nearestQuarter(at && at.getTime() > now.getTime() ? at : now);
  return { date: start.date, time: keepOrFirstSlot(start.date, start.time, now) };
}

/** "Editar mensagem agendada": its text, its time, and its files when each of them is known by id. */
export function ScheduledEditDialog({ message, onClose }: { message: ScheduledMessage; onClose: () => void }) {
  const [start] = useState(() => editStart(message, new Date()));
  const [text, setText] = useState(message.content.text);
  const when = useScheduleWhen(start);
  const [kept, setKept] = useState<ChatMedia[]>(message.content.medias);
  const [added, setAdded] = useState<File[]>([]);
  const update = useUpdateScheduledMessage();
  const editable = message.content.medias.every((media) => media.id !== undefined && media.id !== "");
  const add = (files: readonly File[]) => setAdded((current) => addScheduledFiles(current, files, kept.length));
  const drop = useFileDrop((files) => (editable ? add(files) : undefined));
  const tiles = useMemo<ScheduleTile[]>(
    () => [
      ...kept.map((media) => ({ key: `kept-${media.id}`, name: media.name, kind: kindOfType(media.type), url: media.url })),
      ...added.map((file, at) => ({ key: `new-${at}`, name: file.name, kind: kindOfType(file.type), file })),
    ],
    [kept, added],
  );
  const remove = (key: string) => {
    if (key.startsWith("kept-")) setKept(kept.filter((media) => `kept-${media.id}` !== key));
    else setAdded(added.filter((_, at) => `new-${at}` !== key));
  };

  const save = async () => {
    const trimmed = text.trim();
    const moment = checkedMoment(trimmed !== "" || kept.length + added.length > 0 || Boolean(message.content.audio), when);
    if (!moment) return;
    const changedFiles = editable && (added.length > 0 || kept.length !== message.content.medias.length);
    const localMedias: ChatMedia[] = added.map((file, at) => ({ id: `local-${at}`, url: URL.createObjectURL(file), type: kindOfType(file.type), name: file.name, size: file.size }));
    try {
      await update.mutateAsync({
        id: message.id,
        edit: { text: trimmed, scheduled_at: moment.toISOString(), ...(changedFiles ? { keepMediaIds: kept.map((media) => media.id), newMedias: added } : {}) },
        ...(changedFiles ? { medias: [...kept, ...localMedias] } : {}),
      });
    } catch {
      toast.error(st("toast.update_error", "Erro ao atualizar mensagem agendada"));
      return;
    }
    toast.success(st("toast.updated", "Mensagem agendada atualizada"));
    onClose();
  };

  return (
    <ScheduleMessageDialog
      open
      onOpenChange={(open) => (open ? undefined : onClose())}
      title={st("edit.title", "Editar mensagem agendada")}
      description={st("edit.description", "Altere o conteúdo e/ou o horário de envio da mensagem.")}
      text={text}
      onTextChange={setText}
      {...when}
      onSave={() => void save()}
      saveLabel={st("edit.save", "Salvar")}
      isSaving={update.isPending}
      onCancel={onClose}
      cancelLabel={st("edit.cancel", "Cancelar")}
      {...drop.handlers}
    >
      <ScheduleAttachments tiles={tiles} onAdd={editable ? add : undefined} onRemove={editable ? remove : undefined} />
      {!editable ? <p className="text-xs text-muted-foreground">{st("edit.attachments_locked", "Os anexos desta mensagem não podem ser alterados.")}</p> : null}
    </ScheduleMessageDialog>
  );
}
