import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from "../../core/ui";
import type { WpScheduledMessage } from "../api/wp-admin-records";

const TYPE_LABELS: Record<string, string> = { image: "📷 Imagem", video: "🎬 Vídeo", audio: "🎤 Áudio", document: "📄 Documento" };
const pad = (value: number) => String(value).padStart(2, "0");

/** "dd/MM 'às' HH:mm" in local time. */
export function scheduledWhen(iso: string): string {
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return iso;
  return `${pad(at.getDate())}/${pad(at.getMonth() + 1)} às ${pad(at.getHours())}:${pad(at.getMinutes())}`;
}

export const scheduledCountText = (count: number) => (count === 1 ? "1 mensagem agendada" : `${count} mensagens agendadas`);

interface Props {
  messages: WpScheduledMessage[];
  busy: boolean;
  onSendNow: (id: string) => void;
  onCancel: (id: string) => void;
  onClose: () => void;
}

/** What waits to go out in a conversation, with "Enviar agora" and "Cancelar agendamento". */
export function ScheduledWpMessagesDialog({ messages, busy, onSendNow, onCancel, onClose }: Props) {
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent className="sm:max-w-md">
        <DialogHeader>
          <DialogTitle>Mensagens agendadas</DialogTitle>
          <DialogDescription>Enviadas automaticamente no horário marcado.</DialogDescription>
        </DialogHeader>
        {messages.length === 0 ? (
          <p className="text-sm text-muted-foreground">Nenhuma mensagem agendada.</p>
        ) : (
          <ul className="flex max-h-96 flex-col gap-2 overflow-y-auto" aria-label="Mensagens agendadas">
            {messages.map((message) => (
              <li key={message.id} className="rounded-md border p-2 text-sm" data-testid="wp-scheduled-entry">
                <div className="flex items-center gap-2 text-xs text-muted-foreground">
                  <span className={message.status === "failed" ? "font-medium text-destructive" : "font-medium text-emerald-700"}>
                    {message.status === "failed" ? "Falhou" : "Agendada"}
                  </span>
                  <span>{scheduledWhen(message.scheduled_at)}</span>
                </div>
                <p className="my-1 line-clamp-3 whitespace-pre-wrap">{message.content || TYPE_LABELS[message.type] || "Mensagem"}</p>
                <div className="flex justify-end gap-2">
                  <Button size="sm" variant="outline" disabled={busy} onClick={() => onCancel(message.id)}>
                    Cancelar agendamento
                  </Button>
                  <Button size="sm" disabled={busy} onClick={() => onSendNow(message.id)}>
                    Enviar agora
                  </Button>
                </div>
              </li>
            ))}
          </ul>
        )}
      </DialogContent>
    </Dialog>
  );
}
