import { ArrowLeft, Eye, FilePen, Plus } from "lucide-react";
import { parseAsBoolean, parseAsString, useQueryStates } from "nuqs";
import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../companies";
import { SettingsPageHero } from "../core/components/SettingsPageHero";
import { Button, Spinner, toast } from "../core/ui";
import { EditFormWizard, NewFormWizard } from "./builder/FormWizard";
import { FormDetailsView } from "./details/FormDetailsView";
import { FormsListView } from "./list/FormsListView";
import { formsApi } from "./model/forms-api";

const ADDRESS = { formId: parseAsString, editFormUuid: parseAsString, adding: parseAsBoolean.withDefault(false) };

/** /c/{uuid}/settings/forms: one form's details (`formId`), the edit wizard (`editFormUuid`), a new form's wizard (`adding`), else the list. */
export default function FormsPage() {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const [address, setAddress] = useQueryStates(ADDRESS);
  const [creating, setCreating] = useState(false);
  // the new draft's uuid stays off the address: a reload with `adding` shows the list
  const [newUuid, setNewUuid] = useState<string | null>(null);

  const close = () => {
    setNewUuid(null);
    void setAddress({ formId: null, editFormUuid: null, adding: null });
  };
  const back = (
    <Button variant="ghost" size="sm" onClick={close}>
      <ArrowLeft />
      {t("go_back", "Voltar")}
    </Button>
  );

  const add = async () => {
    if (!enterprise) {
      toast.error(t("enterprise_not_found", "Empresa não encontrada"));
      return;
    }
    if (creating) return;
    setCreating(true);
    try {
      const uuid = await formsApi.create(enterprise.uuid);
      setNewUuid(uuid);
      await setAddress({ formId: null, editFormUuid: null, adding: true });
    } catch {
      toast.error(t("error_creating_form", "Erro ao iniciar criação do formulário"));
    } finally {
      setCreating(false);
    }
  };

  const framed = (title: string, icon: ReactNode, body: ReactNode, action: ReactNode = back) => (
    <>
      <SettingsPageHero title={title} icon={icon} action={action} />
      <div className="mx-auto w-full max-w-6xl px-6 pb-10">{body}</div>
    </>
  );

  if (address.formId !== null)
    return (
      <>
        <SettingsPageHero title={t("view_form_text", "Visualizar formulário")} icon={<Eye className="size-5" />} />
        <FormDetailsView formId={address.formId} action={back} />
      </>
    );
  if (address.editFormUuid !== null)
    return framed(t("edit_form_text", "Editar formulário"), <FilePen className="size-5" />, <EditFormWizard key={address.editFormUuid} initialFormUuid={address.editFormUuid} onClose={close} />);
  if (address.adding && newUuid) return framed(t("new_form_text", "Novo formulário"), <Plus className="size-5" />, <NewFormWizard key={newUuid} initialFormUuid={newUuid} onClose={close} />);
  return (
    <div className="relative">
      <FormsListView onAdd={() => void add()} onView={(form) => void setAddress({ formId: form.uuid })} onEdit={(form) => void setAddress({ editFormUuid: form.uuid })} />
      {creating && (
        <div data-slot="forms-creating" className="absolute inset-0 z-20 flex items-center justify-center bg-background/60">
          <Spinner className="size-8" />
        </div>
      )}
    </div>
  );
}
