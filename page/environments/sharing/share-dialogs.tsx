import { useState } from "react";
import { useTranslation } from "react-i18next";
import { AlertDialog, AlertDialogContent, AlertDialogDescription, AlertDialogFooter, AlertDialogHeader, AlertDialogTitle, Button } from "../../core/ui";

export function PublicAccessNotice({ memberCount }: { memberCount?: number }) {
  const { t } = useTranslation();
  const text =
    memberCount === undefined
      ? t("share_dialog.public_access_all", "Todas as pessoas da empresa têm acesso")
      : t("share_dialog.public_access_count", {
          count: memberCount,
          defaultValue: memberCount === 1 ? "{{count}} pessoa da empresa tem acesso" : "{{count}} pessoas da empresa têm acesso",
        });
  return (
    <div data-slot="public-access" className="rounded-md bg-muted px-3 py-2 text-sm">
      <p className="font-medium">{t("share_dialog.public_access_title", "Público")}</p>
      <p className="text-muted-foreground">
        {text}
        {t("share_dialog.public_access_suffix", " · qualquer um pode ver e entrar.")}
      </p>
    </div>
  );
}

/** Runs the confirmation once; both buttons wait for it. */
function useRunning(onConfirm: () => void | Promise<void>) {
  const [running, setRunning] = useState(false);
  const run = async () => {
    setRunning(true);
    try {
      await onConfirm();
    } finally {
      setRunning(false);
    }
  };
  return { running, run };
}

export function DemoteSelfDialog({ open, onOpenChange, onConfirm }: { open: boolean; onOpenChange: (open: boolean) => void; onConfirm: () => void | Promise<void> }) {
  const { running, run } = useRunning(onConfirm);
  return (
    <AlertDialog open={open} onOpenChange={onOpenChange}>
      <AlertDialogContent data-slot="demote-self">
        <AlertDialogHeader>
          <AlertDialogTitle>Rebaixar seu acesso?</AlertDialogTitle>
          <AlertDialogDescription>Você vai perder o acesso a estas ações:</AlertDialogDescription>
        </AlertDialogHeader>
        <ul className="list-disc pl-5 text-sm">
          <li>Gerenciar membros e cargos</li>
          <li>Alterar as configurações e a visibilidade</li>
          <li>Adicionar e remover pessoas</li>
        </ul>
        <AlertDialogFooter>
          <Button variant="outline" disabled={running} onClick={() => onOpenChange(false)}>
            Cancelar
          </Button>
          <Button disabled={running} onClick={() => void run()}>
            Prosseguir assim mesmo
          </Button>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}

export interface LeaveEnvironmentDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onConfirm: () => void | Promise<void>;
  context: string;
  willDelete?: boolean;
  blocked?: boolean;
}

export function LeaveEnvironmentDialog({ open, onOpenChange, onConfirm, context, willDelete = false, blocked = false }: LeaveEnvironmentDialogProps) {
  const { running, run } = useRunning(onConfirm);
  const [title, text, action] = blocked
    ? ["Você é o único com Acesso completo", `Transfira o cargo de "Acesso completo" para outra pessoa antes de sair deste ${context} — sem isso, não é possível sair.`, null]
    : willDelete
      ? [
          `Sair e apagar o ${context}?`,
          `Você é a última pessoa aqui. Ao sair, este ${context} e tudo dentro dele serão apagados para sempre — essa ação não pode ser desfeita.`,
          "Sair e apagar",
        ]
      : [`Sair do ${context}?`, `Você vai perder o acesso a tudo dentro deste ${context} e só vai voltar a ver as informações se alguém te convidar de novo.`, "Sair"];
  return (
    <AlertDialog open={open} onOpenChange={onOpenChange}>
      <AlertDialogContent data-slot="leave-environment">
        <AlertDialogHeader>
          <AlertDialogTitle>{title}</AlertDialogTitle>
          <AlertDialogDescription>{text}</AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          {action === null ? (
            <Button onClick={() => onOpenChange(false)}>Entendi</Button>
          ) : (
            <>
              <Button variant="outline" disabled={running} onClick={() => onOpenChange(false)}>
                Cancelar
              </Button>
              <Button variant="destructive" disabled={running} onClick={() => void run()}>
                {action}
              </Button>
            </>
          )}
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}
