import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { failureOf } from "../settings/forbidden-toast";
import type { EnterpriseMember } from "./members-api";
import { transferWork } from "./members-api";

export interface TransferDialogProps {
  source: EnterpriseMember | null;
  members: EnterpriseMember[];
  /** A removal or leave waits for this transfer. */
  pending: boolean;
  onClose: () => void;
  /** After a transfer that moved work. */
  onTransferred: () => void;
}

function failureText(error: unknown): string | undefined {
  const { answer } = failureOf(error);
  if (typeof answer === "string" && answer) return answer;
  const message = (answer as { message?: unknown } | undefined)?.message;
  return typeof message === "string" && message ? message : undefined;
}

/** Hands a member's tasks and leads to another active member. */
export function TransferDialog({ source, members, pending, onClose, onTransferred }: TransferDialogProps) {
  const { t } = useTranslation();
  const [target, setTarget] = useState("");
  const [running, setRunning] = useState(false);
  const targets = members.filter((member) => member.user.id !== source?.user.id);
  const none = t("unable_to_transfer_leads", "Nenhuma tarefa está associada a este usuário.");

  const close = () => {
    setTarget("");
    onClose();
  };

  const transfer = async () => {
    if (!source || !target) return;
    setRunning(true);
    try {
      const moved = await transferWork(source.user.id, Number(target));
      if (!moved) {
        toast.warning(none);
        return;
      }
      toast.success(t("tasks_transferred_successfully", "Tarefas Transferidas com sucesso!"));
      setTarget("");
      onTransferred();
    } catch (error) {
      toast.error(failureText(error) ?? none);
    } finally {
      setRunning(false);
    }
  };

  return (
    <Dialog open={source !== null} onOpenChange={(open) => !open && !running && close()}>
      <DialogContent data-slot="transfer-dialog">
        <DialogHeader>
          <DialogTitle>{t("transfer_tasks", "Transferir tarefas")}</DialogTitle>
          <DialogDescription>
            {t("transfer_task_warning", "Escolha quem passa a responder pelas tarefas e leads de {{name}}.", { name: source?.user.name ?? "" })}
            {pending && <span className="mt-1 block font-medium">{t("transfer_to_finish", "Transfira as tarefas para concluir esta ação.")}</span>}
          </DialogDescription>
        </DialogHeader>
        <Select value={target} onValueChange={setTarget}>
          <SelectTrigger aria-label={t("transfer_target", "Transferir para")}>
            <SelectValue placeholder={t("select_text", "Selecione")} />
          </SelectTrigger>
          <SelectContent>
            {targets.map((member) => (
              <SelectItem key={member.user.id} value={String(member.user.id)}>
                {member.user.name || member.user.email}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
        <DialogFooter>
          <Button type="button" variant="outline" disabled={running} onClick={close}>
            {t("cancel_action", "Cancelar")}
          </Button>
          <Button type="button" disabled={!target || running} onClick={() => void transfer()}>
            {running ? t("transferring_text", "Transferindo...") : t("transfer_text", "Transferir")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
