import { ChevronDown, Loader2, TriangleAlert } from "lucide-react";
import { useState } from "react";
import { useAuth } from "../../auth";
import { useTranslation } from "../../core/translations";
import {
  Button,
  Collapsible,
  CollapsibleContent,
  CollapsibleTrigger,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Input,
  Label,
  toast,
} from "../../core/ui";
import { useDeleteAccount, useDeletionCheck, type AccountPendency } from "./account-api";
import { OwnerPicker } from "./OwnerPicker";
import { PasswordField } from "./PasswordField";

function PendencyRow({ pendency }: { pendency: AccountPendency }) {
  const { t } = useTranslation();
  return (
    <li className="flex items-start gap-3 rounded-xl border p-3" data-testid="pendency">
      {pendency.logo ? (
        <img src={pendency.logo} alt="" className="size-9 rounded-lg object-cover" />
      ) : (
        <span className="flex size-9 items-center justify-center rounded-lg bg-muted font-medium">{(pendency.name[0] ?? "?").toUpperCase()}</span>
      )}
      <div className="min-w-0 flex-1">
        <p className="truncate text-sm font-medium">{pendency.name}</p>
        {pendency.blocking && pendency.message && <p className="text-xs text-muted-foreground">{pendency.message}</p>}
      </div>
      {pendency.blocking ? <OwnerPicker pendency={pendency} /> : <span className="text-xs font-medium text-emerald-600">{t("ok", "OK")}</span>}
    </li>
  );
}

export function DangerZoneTab() {
  const { t } = useTranslation();
  const { user, logoutContext } = useAuth();
  const check = useDeletionCheck();
  const remove = useDeleteAccount();
  const [open, setOpen] = useState(false);
  const [typed, setTyped] = useState("");
  const [password, setPassword] = useState("");
  const email = user?.email ?? "";
  // Deleting asks for the password again when the account has one.
  const needsPassword = user?.password_set !== false;
  const data = check.data;
  const count = data?.pendencies.length ?? 0;

  const close = (next: boolean) => {
    setOpen(next);
    if (!next) {
      setTyped("");
      setPassword("");
    }
  };

  const confirm = () =>
    remove.mutate(needsPassword ? password : undefined, {
      onSuccess: (message) => {
        toast.success(message ?? t("account_deleted_success", "Conta excluída com sucesso."));
        close(false);
        logoutContext();
      },
      onError: (failure) => toast.error(failure.message || t("account_delete_error", "Não foi possível excluir a conta.")),
    });

  return (
    <div className="flex max-w-2xl flex-col gap-6 p-6">
      <section className="flex gap-3 rounded-xl border border-destructive/40 bg-destructive/5 p-4">
        <TriangleAlert className="size-5 shrink-0 text-destructive" />
        <div>
          <p className="text-xs font-medium uppercase text-destructive">{t("irreversible_actions", "Ações irreversíveis")}</p>
          <p className="font-medium">{t("danger_zone_heading", "Cuidado: aqui não tem volta")}</p>
          <p className="text-sm text-muted-foreground">
            {t(
              "danger_zone_warning",
              "Operações desta seção apagam seus dados permanentemente. Não tem lixeira, não tem desfazer. Ao excluir sua conta, você perderá acesso a todas as empresas e recursos.",
            )}
          </p>
        </div>
      </section>
      <section className="flex flex-col gap-3 rounded-xl border p-4">
        <div>
          <h2 className="font-medium">{t("delete_account_permanently", "Excluir conta permanentemente")}</h2>
          <p className="text-sm text-muted-foreground">{t("delete_account_scope", "Esta ação removerá seu acesso a todo o sistema.")}</p>
        </div>
        <div className="flex items-center justify-between gap-3">
          <div className="text-sm">
            <p>{t("delete_profile_from_system", "Excluir perfil do sistema")}</p>
            <p className="text-muted-foreground">{email}</p>
          </div>
          <Button variant="destructive" disabled={check.isLoading} onClick={() => setOpen(true)}>
            {t("delete_my_account", "Excluir minha conta")}
          </Button>
        </div>
      </section>

      <Dialog open={open} onOpenChange={close}>
        <DialogContent className="sm:max-w-lg">
          <DialogHeader>
            <DialogTitle>{t("delete_account", "Excluir conta")}</DialogTitle>
            <DialogDescription>
              {data?.allowed
                ? t("delete_account_irreversible", "Essa ação é irreversível. Ao deletar sua conta, seus dados pessoais de login serão removidos permanentemente.")
                : t("delete_account_has_pendencies", "Você possui empresas vinculadas. Resolva as pendências abaixo para liberar a exclusão da conta.")}
            </DialogDescription>
          </DialogHeader>
          {data?.allowed ? (
            <div className="flex flex-col gap-4">
              <Collapsible>
                <CollapsibleTrigger className="flex items-center gap-1 text-sm font-medium">
                  {t("what_you_will_lose", "O que você vai perder")} ({count} {count === 1 ? t("company_singular", "empresa") : t("company_plural", "empresas")})
                  <ChevronDown className="size-4" />
                </CollapsibleTrigger>
                <CollapsibleContent>
                  <ul className="mt-2 flex flex-col gap-1 text-sm text-muted-foreground">
                    {data.pendencies.map((pendency) => (
                      <li key={pendency.id}>{pendency.name}</li>
                    ))}
                  </ul>
                </CollapsibleContent>
              </Collapsible>
              <div className="flex flex-col gap-1.5">
                <Label htmlFor="delete-confirm-email">
                  {t("type_email_to_confirm", "Digite seu email para confirmar")} <span className="font-medium">{email}</span>
                </Label>
                <Input id="delete-confirm-email" value={typed} onChange={(event) => setTyped(event.target.value)} autoComplete="off" />
              </div>
              {needsPassword && (
                <PasswordField id="delete-confirm-password" label={t("current_password", "Senha atual")} value={password} onChange={setPassword} autoComplete="current-password" />
              )}
            </div>
          ) : (
            <div className="flex flex-col gap-2">
              {check.isLoading && <p className="text-sm text-muted-foreground">{t("loading_pendencies", "Carregando pendências...")}</p>}
              {!check.isLoading && count === 0 && <p className="text-sm text-muted-foreground">{t("no_pendencies", "Nenhuma pendência encontrada.")}</p>}
              <ul className="flex flex-col gap-2">
                {data?.pendencies.map((pendency) => (
                  <PendencyRow key={pendency.id} pendency={pendency} />
                ))}
              </ul>
            </div>
          )}
          <DialogFooter>
            <Button variant="outline" onClick={() => close(false)}>
              {t("close", "Fechar")}
            </Button>
            {data?.allowed && (
              <Button
                variant="destructive"
                disabled={typed.trim() !== email.trim() || (needsPassword && password === "") || remove.isPending}
                onClick={confirm}
              >
                {remove.isPending && <Loader2 className="size-4 animate-spin" />}
                {remove.isPending ? t("deleting", "Deletando...") : t("delete_account", "Excluir conta")}
              </Button>
            )}
          </DialogFooter>
        </DialogContent>
      </Dialog>
    </div>
  );
}
