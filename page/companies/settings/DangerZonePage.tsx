import { Lock, TriangleAlert } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { SettingsPageHero } from "../../core/components/SettingsPageHero";
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Input } from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { useDeleteEnterprise } from "../all-enterprises";
import { useEnterpriseContext } from "../enterprise-context";
import { useEnterpriseRole } from "../role";
import { deletionConfirmed } from "./delete-confirmation";

const ERASED = ["Ambientes e pipelines", "Tarefas, subtarefas e checklists", "Membros e permissões", "Arquivos, anexos e formulários", "Configurações e integrações"];

/** The danger zone: deleting the company, for its owner only and only after typing its exact name. */
export default function DangerZonePage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { enterprise } = useEnterpriseContext();
  const { isOwner } = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);
  const remove = useDeleteEnterprise();
  const [open, setOpen] = useState(false);
  const [typed, setTyped] = useState("");
  const name = enterprise?.name ?? "";

  const close = (next: boolean) => {
    setOpen(next);
    if (!next) setTyped("");
  };

  const confirm = async () => {
    if (!enterprise || !deletionConfirmed(typed, name)) return;
    try {
      await remove.mutateAsync(enterprise.id);
      toast.success(t("enterprise_deleted_successfully", "Empresa deletada com sucesso"));
      close(false);
      void navigate("/");
    } catch {
      toast.error(t("error_deleting_enterprise", "Erro ao deletar empresa"));
    }
  };

  if (!isOwner) {
    return (
      <div>
        <SettingsPageHero title={t("danger_zone", "Zona de perigo")} />
        <div className="mx-6 flex flex-col items-center gap-2 rounded-xl border bg-white p-10 text-center">
          <Lock className="size-6 text-muted-foreground" />
          <p className="font-medium">{t("restricted_access", "Acesso restrito")}</p>
          <p className="text-sm text-muted-foreground">
            {t("danger_zone_owner_only", "Apenas o proprietário da empresa pode visualizar ou executar ações da zona de perigo.")}
          </p>
        </div>
      </div>
    );
  }

  return (
    <div>
      <SettingsPageHero title={t("danger_zone", "Zona de perigo")} />
      <div className="flex flex-col gap-5 px-6 pb-10">
        <section className="rounded-xl border border-red-200 bg-red-50 p-5 text-red-900">
          <p className="flex items-center gap-2 text-xs font-semibold uppercase tracking-wide">
            <TriangleAlert className="size-4" />
            Ações irreversíveis
          </p>
          <h3 className="mt-1 font-display text-lg font-semibold">Cuidado: aqui não tem volta</h3>
          <p className="text-sm">
            Operações desta seção apagam dados permanentemente. Não tem lixeira, não tem desfazer. Antes de continuar, confira o que vai ser removido abaixo.
          </p>
        </section>
        <section className="rounded-xl border bg-white p-5">
          <h3 className="font-medium">O que será apagado</h3>
          <p className="text-sm text-muted-foreground">Tudo de uma só vez</p>
          <ul className="mt-3 grid gap-1.5 text-sm sm:grid-cols-2">
            {ERASED.map((item) => (
              <li key={item} className="flex items-center gap-2">
                <span className="size-1.5 rounded-full bg-red-500" />
                {item}
              </li>
            ))}
          </ul>
        </section>
        <section className="flex flex-wrap items-center gap-4 rounded-xl border border-red-200 bg-white p-5">
          <div className="min-w-0 flex-1">
            <div className="flex items-center gap-2">
              <h3 className="font-medium">Deletar empresa</h3>
              <Badge variant="destructive">Permanente</Badge>
            </div>
            <p className="font-semibold">{name}</p>
            <p className="text-sm text-muted-foreground">
              Confirme com o nome da empresa antes de remover. Quem deletar perde acesso a todos os dados imediatamente.
            </p>
          </div>
          <Button type="button" variant="destructive" onClick={() => setOpen(true)}>
            {t("delete_enterprise", "Deletar empresa")}
          </Button>
        </section>
      </div>
      <Dialog open={open} onOpenChange={close}>
        <DialogContent>
          <DialogHeader>
            <DialogTitle>{t("delete_enterprise", "Deletar empresa")}</DialogTitle>
            <DialogDescription>
              {t("delete_enterprise_warning_modal", "Esta ação é permanente e não pode ser desfeita. Ao deletar a empresa:")}
            </DialogDescription>
          </DialogHeader>
          <ul className="list-disc pl-5 text-sm text-muted-foreground">
            <li>{t("delete_warning_environments", "Todos os ambientes serão apagados")}</li>
            <li>{t("delete_warning_tasks", "Todas as tarefas serão apagadas")}</li>
            <li>{t("delete_warning_members", "Todos os membros perderão o acesso")}</li>
            <li>{t("delete_warning_files", "Todos os arquivos serão apagados")}</li>
          </ul>
          <label className="text-sm" htmlFor="delete-enterprise-name">
            {t("type_enterprise_name_to_confirm", "Digite o nome da empresa para confirmar:")} <strong>{name}</strong>
          </label>
          <Input id="delete-enterprise-name" value={typed} placeholder={name} onChange={(event) => setTyped(event.target.value)} autoComplete="off" />
          <DialogFooter>
            <Button type="button" variant="outline" onClick={() => close(false)}>
              {t("cancel_action", "Cancelar")}
            </Button>
            <Button type="button" variant="destructive" disabled={!deletionConfirmed(typed, name) || remove.isPending} onClick={() => void confirm()}>
              {remove.isPending ? t("deleting_text", "Deletando...") : t("delete_enterprise", "Deletar empresa")}
            </Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
    </div>
  );
}
