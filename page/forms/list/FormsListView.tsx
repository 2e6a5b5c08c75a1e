import { FileText, Plus } from "lucide-react";
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { EnterpriseStaffGuard, useEnterpriseContext } from "../../companies";
import { Corfirm } from "../../core/components";
import { SettingsPageHero } from "../../core/components/SettingsPageHero";
import { useIsMobile } from "../../core/sidebar";
import { Button, Empty, EmptyDescription, EmptyHeader, EmptyIcon, EmptyTitle, Skeleton, toast } from "../../core/ui";
import { useEnvironmentsQuery } from "../../environments";
import { isPublished, type Form } from "../model/form-records";
import { useDeleteForm, useEnterpriseForms } from "../model/form-queries";
import { FormCard } from "./FormCard";

export interface FormsListViewProps {
  onAdd: () => void;
  onView: (form: Form) => void;
  onEdit: (form: Form) => void;
}

/** The counters of the banner: the drafts only when there is one. */
export function formCounters(forms: readonly Pick<Form, "status">[]) {
  const published = forms.filter(isPublished).length;
  return { total: forms.length, published, drafts: forms.length - published };
}

function AddButton({ onAdd }: { onAdd: () => void }) {
  const { t } = useTranslation();
  const narrow = useIsMobile();
  return (
    <Button onClick={onAdd} data-slot="add-form">
      <Plus />
      {narrow ? t("new", "Novo") : t("add_form", "Adicionar formulário")}
    </Button>
  );
}

/** The company's forms as cards, with counters, links and, for staff, the add, open, edit and delete controls. */
export function FormsListView({ onAdd, onView, onEdit }: FormsListViewProps) {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const companyId = enterprise?.id;
  const { forms, isLoading } = useEnterpriseForms(companyId);
  const environments = useEnvironmentsQuery(companyId ?? 0, { enabled: Boolean(companyId) });
  const remove = useDeleteForm();
  const [doomed, setDoomed] = useState<Form | null>(null);
  const [confirmOpen, setConfirmOpen] = useState(false);

  const environmentNames = useMemo(() => new Map((environments.data ?? []).map((env) => [Number(env.id), env.name])), [environments.data]);
  const counters = formCounters(forms);

  const confirmDelete = async () => {
    if (!doomed) return;
    try {
      await remove.mutateAsync(String(doomed.id));
      toast.success(t("form_successfully_deleted", "Formulário deletado com sucesso!"));
      setConfirmOpen(false);
      setDoomed(null);
    } catch {
      toast.error(t("error_deleting_form", "Não foi possível deletar o formulário."));
    }
  };

  return (
    <div data-slot="forms-list">
      <SettingsPageHero
        title={t("my_forms", "Formulários")}
        icon={<FileText className="size-5" />}
        action={
          <EnterpriseStaffGuard>
            <AddButton onAdd={onAdd} />
          </EnterpriseStaffGuard>
        }
      />
      <div className="mx-auto flex max-w-5xl flex-col gap-6 px-6 pb-10">
        <section data-slot="forms-hero" className="flex flex-wrap items-center justify-between gap-6 rounded-2xl border bg-muted/40 p-6">
          <div className="flex max-w-md flex-col gap-1">
            <p className="text-xs font-semibold uppercase tracking-wide text-vorn">{t("my_forms", "Formulários")}</p>
            <h2 className="font-adventure text-2xl font-semibold">{t("forms_hero_title", "Capture leads com formulários públicos")}</h2>
            <p className="text-sm text-muted-foreground">{t("forms_hero_description", "Compartilhe links para captar novos contatos diretamente nas suas colunas.")}</p>
          </div>
          {counters.total > 0 && (
            <dl data-slot="forms-counters" className="flex gap-6">
              <div className="flex flex-col items-center">
                <dd className="font-display text-2xl font-semibold">{counters.total}</dd>
                <dt className="text-xs text-muted-foreground">{t("total_text", "Total")}</dt>
              </div>
              <div className="flex flex-col items-center">
                <dd className="font-display text-2xl font-semibold text-green-600">{counters.published}</dd>
                <dt className="text-xs text-muted-foreground">{t("published", "Publicado")}</dt>
              </div>
              {counters.drafts > 0 && (
                <div className="flex flex-col items-center">
                  <dd className="font-display text-2xl font-semibold">{counters.drafts}</dd>
                  <dt className="text-xs text-muted-foreground">{t("draft", "Rascunho")}</dt>
                </div>
              )}
            </dl>
          )}
        </section>

        {isLoading ? (
          <div className="grid gap-4 md:grid-cols-2">
            {[0, 1, 2].map((i) => (
              <Skeleton key={i} className="h-48 rounded-2xl" />
            ))}
          </div>
        ) : forms.length > 0 ? (
          <div className="grid gap-4 md:grid-cols-2">
            {forms.map((form, index) => (
              <FormCard
                key={form.id}
                form={form}
                index={index}
                environmentName={form.pipeline?.environment_id != null ? (environmentNames.get(form.pipeline.environment_id) ?? null) : null}
                onView={onView}
                onEdit={onEdit}
                onDelete={(chosen) => {
                  setDoomed(chosen);
                  setConfirmOpen(true);
                }}
              />
            ))}
          </div>
        ) : (
          <Empty className="rounded-2xl border border-dashed">
            <EmptyHeader>
              <EmptyIcon>
                <FileText />
              </EmptyIcon>
              <EmptyTitle>{t("no_forms_found", "Nenhum formulário encontrado")}</EmptyTitle>
              <EmptyDescription>{t("forms_empty_description", "Você ainda não possui formulários cadastrados para esta empresa.")}</EmptyDescription>
            </EmptyHeader>
            <EnterpriseStaffGuard>
              <AddButton onAdd={onAdd} />
            </EnterpriseStaffGuard>
          </Empty>
        )}
      </div>
      <Corfirm
        isOpen={confirmOpen}
        setIsOpen={setConfirmOpen}
        title={t("delete_form_question", "Deseja deletar o formulário?")}
        itemName={doomed?.name ?? ""}
        onConfirm={confirmDelete}
        onCancel={() => {
          setConfirmOpen(false);
          setDoomed(null);
        }}
        loadingButton={remove.isPending}
      />
    </div>
  );
}
