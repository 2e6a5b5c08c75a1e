// The dialog's header: the environment's icon and name (saved with "Salvar"
// once it differs), and a menu to edit, share by link or delete it.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../companies";
import { environmentShareLink } from "../../core/links";
import { Button, Input, Spinner, toast } from "../../core/ui";
import {
  DeleteEnvironmentConfirm,
  EnvironmentIcon,
  UpdateEnvironmentModal,
  useEnvironmentPermission,
  useUpdateEnvironmentMutation,
  type Environment,
} from "../../environments";
import { EnvironmentOptionsMenu } from "../header";

export interface SettingsHeaderProps {
  environment: Environment;
  name: string;
  onName: (name: string) => void;
  /** The name last saved, against which "Salvar" shows. */
  savedName: string;
  onSaved: (name: string) => void;
}

export function SettingsHeader({ environment, name, onName, savedName, onSaved }: SettingsHeaderProps) {
  const { t } = useTranslation();
  const tr = (key: string, fallback: string) => t(key, { defaultValue: fallback });
  const { enterprise } = useEnterpriseContext();
  const { canManageEnvironment } = useEnvironmentPermission();
  const update = useUpdateEnvironmentMutation();
  const [editing, setEditing] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const trimmed = name.trim();

  const save = async () => {
    if (!enterprise || !trimmed || trimmed === savedName) return;
    try {
      await update.mutateAsync({
        id: environment.id,
        enterprise_id: Number(enterprise.id),
        name: trimmed,
        photo: environment.photo ?? undefined,
        lead: true,
        color: environment.color ?? undefined,
        folder_id: (environment.folder_id as number | null | undefined) ?? null,
      });
      onSaved(trimmed);
      toast.success(tr("name_updated_successfully", "Nome atualizado com sucesso!"));
    } catch {
      toast.error(tr("an_unexpected_error_occurred", "Ocorreu um erro inesperado"));
    }
  };

  const copyLink = async () => {
    try {
      await navigator.clipboard.writeText(environmentShareLink(String(enterprise?.uuid ?? ""), environment.uuid));
      toast.success(tr("link_copied_successfully", "Link copiado com sucesso!"));
    } catch (error) {
      toast.error(`${tr("error_copying", "Erro ao copiar: ")}${error instanceof Error ? error.message : ""}`);
    }
  };

  return (
    <div className="flex items-center gap-2 pr-8">
      <EnvironmentIcon environment={environment} interactive={canManageEnvironment} />
      <Input
        value={name}
        onChange={(e) => onName(e.target.value)}
        onKeyDown={(e) => e.key === "Enter" && void save()}
        aria-label={tr("environment_name", "Nome do ambiente")}
        disabled={!canManageEnvironment}
        className="h-9 max-w-xs font-semibold"
      />
      {trimmed !== "" && trimmed !== savedName && (
        <Button size="sm" onClick={() => void save()} disabled={update.isPending}>
          {update.isPending && <Spinner className="size-4" />}
          {tr("save_text", "Salvar")}
        </Button>
      )}
      <EnvironmentOptionsMenu align="start" onEdit={() => setEditing(true)} onCopyLink={() => void copyLink()} onDelete={() => setDeleting(true)} />
      {editing && <UpdateEnvironmentModal environment={environment} openUpdate={editing} setOpenUpdate={setEditing} />}
      {deleting && <DeleteEnvironmentConfirm environment={environment} open={deleting} onOpenChange={setDeleting} />}
    </div>
  );
}
