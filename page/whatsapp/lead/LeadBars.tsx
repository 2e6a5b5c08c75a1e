import { useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { CreateTaskModal } from "../../cards";
import { Button, toast } from "../../core/ui";
import { useRestoreTrashItems } from "../../trash";
import { whatsappKeys } from "../api/wp-keys";
import { wpErrorText } from "../api/wp-error-text";

export const NO_CARD_ID_TO_RECOVER = "ID do card não encontrado para recuperação.";

function refreshLeads(client: ReturnType<typeof useQueryClient>) {
  void client.invalidateQueries({ queryKey: whatsappKeys.all });
  for (const key of ["environment-board", "pipeline-cards-by-column", "pipelines-cards", "cardDataV2", "allCards"]) void client.invalidateQueries({ queryKey: [key] });
}

/**
 * A contact without a card: "Criar card" opens the card dialog with its name
 * and phone, in the contact's environment, where the number's leads live.
 */
export function NoCardBar({ name, phone, environmentId, canComment }: { name: string; phone: string; environmentId: number | null; canComment: boolean }) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const [open, setOpen] = useState(false);
  return (
    <div className="flex items-center justify-center gap-3 border-t p-3 text-sm text-muted-foreground">
      {t("no_card_text", "Não existe card para esse contato")}
      <Button size="sm" variant="outline" disabled={!canComment} onClick={() => setOpen(true)}>
        {t("create_card_text", "Criar card")}
      </Button>
      {open && <CreateTaskModal isOpen onClose={() => setOpen(false)} initialTitle={name} linkPhone={phone} initialEnvironmentId={environmentId} onCreated={() => refreshLeads(client)} />}
    </div>
  );
}

/** A contact whose card was deleted: "Recuperar" brings the card back from the trash. */
export function DeletedCardBar({ cardId, canComment }: { cardId: number | null; canComment: boolean }) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const restore = useRestoreTrashItems();
  const recover = () => {
    if (!cardId) return void toast.error(NO_CARD_ID_TO_RECOVER);
    restore.mutate(
      { itemType: "card", items: [cardId] },
      {
        onSuccess: (answer) => {
          toast.success((answer as { message?: string } | undefined)?.message || "Card restaurado com sucesso!");
          refreshLeads(client);
        },
        onError: (error) => toast.error(wpErrorText(error) ?? "Erro ao restaurar o card"),
      },
    );
  };
  return (
    <div className="flex items-center justify-center gap-3 border-t p-3 text-sm text-muted-foreground">
      {t("card_deleted_text", "Card excluído — a próxima mensagem cria um novo card")}
      <Button size="sm" variant="outline" disabled={restore.isPending || !canComment} onClick={recover}>
        {t("recover_text", "Recuperar")}
      </Button>
    </div>
  );
}

/** A closed conversation: "Reabrir" opens it again. */
export function ResolvedBar({ onReopen, disabled }: { onReopen: () => void; disabled: boolean }) {
  const { t } = useTranslation();
  return (
    <div className="flex items-center justify-center gap-3 border-t p-3 text-sm text-muted-foreground">
      {t("conversation_resolved_text", "Conversa encerrada — reabra para continuar")}
      <Button size="sm" variant="outline" disabled={disabled} onClick={onReopen}>
        {t("reopen_conversation_text", "Reabrir")}
      </Button>
    </div>
  );
}
