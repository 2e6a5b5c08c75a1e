import { useState } from "react";
import { useNavigate } from "react-router";
import { useTranslation } from "react-i18next";
import { useQuery } from "@tanstack/react-query";
import { AlertTriangle } from "lucide-react";
import { Corfirm } from "../../core/components";
import { Skeleton, Switch, toast } from "../../core/ui";
import { useEnterpriseContext } from "../../companies";
import type { Environment } from "../environment";
import { getSharedCardsPreview, type SharedCardsPreview } from "./environment-api";
import { openEnvironmentCreation } from "./environment-dialogs";
import { deleteFailureOutcome, useDeleteEnvironmentMutation } from "./environment-mutations";

export interface DeleteEnvironmentDialogProps {
  environmentId: number;
  isOpen: boolean;
  copyCustomFields: boolean;
  migrateSharedCards: boolean;
  onCopyCustomFieldsChange: (value: boolean) => void;
  onMigrateSharedCardsChange: (value: boolean) => void;
}

/** The counts the preview's lines are made of. */
export function previewCounts(preview: SharedCardsPreview) {
  return {
    trashed: preview.cards.filter((c) => c.was_trashed).length,
    roots: preview.cards.filter((c) => c.becomes_root_task).length,
    customFields: preview.custom_fields.total > 0 || preview.cards.some((c) => c.has_custom_fields),
  };
}

/** What happens to the environment's shared cards, shown inside the delete confirmation. */
export function DeleteEnvironmentDialog({ environmentId, isOpen, copyCustomFields, migrateSharedCards, onCopyCustomFieldsChange, onMigrateSharedCardsChange }: DeleteEnvironmentDialogProps) {
  const { t } = useTranslation();
  const { data: preview, isLoading } = useQuery({
    queryKey: ["environment-shared-cards-preview", environmentId],
    queryFn: () => getSharedCardsPreview(environmentId),
    enabled: isOpen && Number.isInteger(environmentId) && environmentId > 0,
    staleTime: 0,
    gcTime: 0,
    retry: false,
  });
  if (isLoading) return <Skeleton className="h-10 w-full" data-slot="shared-cards-loading" />;
  if (!preview || preview.total === 0) return null;
  const { trashed, roots, customFields } = previewCounts(preview);
  const total = preview.total;
  return (
    <div data-slot="shared-cards" className="flex flex-col gap-3 rounded-xl border p-3 text-sm">
      <label className="flex items-center justify-between gap-3 font-medium">
        {t("delete_env_migrate_shared_cards", "Manter as tarefas compartilhadas")}
        <Switch checked={migrateSharedCards} onCheckedChange={onMigrateSharedCardsChange} />
      </label>
      {migrateSharedCards ? (
        <>
          <p className="font-semibold">
            {t("delete_env_shared_cards_title", total === 1 ? "1 tarefa compartilhada não será excluída" : "{{total}} tarefas compartilhadas não serão excluídas", { total, count: total })}
          </p>
          <ul className="list-disc pl-5">
            {preview.destination_environments.map((d) => (
              <li key={d.id}>{d.cards === 1 ? t("delete_env_one_goes_to", "1 tarefa vai para {{name}}", { name: d.name }) : t("delete_env_many_go_to", "{{cards}} tarefas vão para {{name}}", { cards: d.cards, name: d.name })}</li>
            ))}
          </ul>
          <p className="text-muted-foreground">{t("delete_env_shared_cards_hint", "Elas continuam existindo no ambiente onde já estavam compartilhadas.")}</p>
          {trashed > 0 && (
            <p>
              {trashed === 1
                ? t("delete_env_restored_one", "{{count}} tarefa será restaurada da lixeira ao serem transferidas.", { count: trashed })
                : t("delete_env_restored_many", "{{count}} tarefas serão restauradas da lixeira ao serem transferidas.", { count: trashed })}
            </p>
          )}
          {roots > 0 && (
            <p>
              {roots === 1
                ? t("delete_env_root_one", "{{count}} subtarefa vira tarefa principal no novo ambiente, porque a tarefa pai fica neste ambiente.", { count: roots })
                : t("delete_env_root_many", "{{count}} subtarefas viram tarefas principais no novo ambiente, porque a tarefa pai fica neste ambiente.", { count: roots })}
            </p>
          )}
          {customFields && (
            <div className="flex flex-col gap-1">
              <label className="flex items-center justify-between gap-3 font-medium">
                {t("delete_env_copy_custom_fields", "Levar os campos personalizados")}
                <Switch checked={copyCustomFields} onCheckedChange={onCopyCustomFieldsChange} />
              </label>
              <p className="text-muted-foreground">
                {copyCustomFields
                  ? t("delete_env_copy_custom_fields_on", "Os campos personalizados serão criados no ambiente de destino, com os valores preenchidos das tarefas.")
                  : t("delete_env_copy_custom_fields_off", "As tarefas serão transferidas sem os campos personalizados — os valores preenchidos serão perdidos.")}
              </p>
            </div>
          )}
        </>
      ) : (
        <>
          <p className="font-semibold">
            {total === 1
              ? t("delete_env_shared_deleted_one", "1 tarefa compartilhada será excluída junto")
              : t("delete_env_shared_deleted_many", "{{total}} tarefas compartilhadas serão excluídas junto", { total })}
          </p>
          <p className="flex items-center gap-2 text-red-600">
            <AlertTriangle className="size-4 shrink-0" aria-hidden="true" />
            {t("delete_env_shared_deleted_warning", "Elas somem também dos outros ambientes onde estão compartilhadas.")}
          </p>
          <p className="text-muted-foreground">{t("delete_env_shared_deleted_hint", "Elas serão excluídas junto com este ambiente, em todos os lugares.")}</p>
        </>
      )}
    </div>
  );
}

/** The delete body of the two choices: the custom-field choice goes as both copy flags, also when hidden. */
export function deleteOptionsOf(migrateSharedCards: boolean, copyCustomFields: boolean) {
  return { migrate_shared_cards: migrateSharedCards, copy_custom_fields: copyCustomFields, copy_field_files: copyCustomFields };
}

/**
 * The sidebar's delete: asks, takes the environment out of the tree at once;
 * a refusal as the company's last environment opens its replacement.
 */
export function DeleteEnvironmentConfirm({ environment, open, onOpenChange }: { environment: Environment; open: boolean; onOpenChange: (open: boolean) => void }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { enterprise } = useEnterpriseContext();
  const remove = useDeleteEnvironmentMutation(enterprise?.id);
  const [migrate, setMigrate] = useState(true);
  const [copy, setCopy] = useState(true);
  const confirm = async () => {
    try {
      await remove.mutateAsync({ environmentId: environment.id, options: deleteOptionsOf(migrate, copy) });
      onOpenChange(false);
      toast.success(t("environment_deleted_successfully", "Ambiente deletado com sucesso!"));
      if (enterprise) navigate(`/c/${enterprise.uuid}`);
    } catch (error) {
      onOpenChange(false);
      if (deleteFailureOutcome(error) === "replace") openEnvironmentCreation({ replaceEnvironmentId: environment.id });
      else toast.error(t("an_unexpected_error_occurred", "Ocorreu um erro inesperado"));
    }
  };
  return (
    <Corfirm
        isOpen={open}
        setIsOpen={onOpenChange}
        onCancel={() => onOpenChange(false)}
        onConfirm={confirm}
        title={t("do_you_want_to_delete_the_environment", "Deseja realmente deletar o ambiente?")}
        itemName={environment.name}
        loadingButton={remove.isPending}
      >
        <DeleteEnvironmentDialog
          environmentId={environment.id}
          isOpen={open}
          migrateSharedCards={migrate}
          copyCustomFields={copy}
          onMigrateSharedCardsChange={setMigrate}
          onCopyCustomFieldsChange={setCopy}
        />
    </Corfirm>
  );
}
