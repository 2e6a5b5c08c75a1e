import { ArrowLeft, FileText } from "lucide-react";
import { parseAsString, useQueryStates } from "nuqs";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../companies";
import { SettingsPageHero } from "../core/components/SettingsPageHero";
import { pendingPage } from "../core/routes/lazy-page";
import { Button, Spinner, toast } from "../core/ui";
import { FormDetailsView } from "./details/FormDetailsView";
import { FormsListView } from "./list/FormsListView";
import { formsApi } from "./model/forms-api";

const ADDRESS = { formId: parseAsString, editFormUuid: parseAsString };

/** The form builder comes with its own piece of work; until then its address shows the shared placeholder. */
const builder = pendingPage("FormBuilderPage");

/** /c/{uuid}/settings/forms: the list, one form's details (`formId`) or the builder (`editFormUuid`). */
export default function FormsPage() {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const [address, setAddress] = useQueryStates(ADDRESS);
  const [creating, setCreating] = useState(false);

  const add = async () => {
    if (!enterprise || creating) return;
    setCreating(true);
    try {
      const uuid = await formsApi.create(enterprise.uuid);
      await setAddress({ formId: null, editFormUuid: uuid });
    } catch {
      toast.error(t("error_creating_form", "Não foi possível criar o formulário."));
    } finally {
      setCreating(false);
    }
  };

  if (address.editFormUuid) return builder;
  if (address.formId !== null)
    return (
      <>
        <SettingsPageHero title={t("view_form_text", "Visualizar formulário")} icon={<FileText className="size-5" />} />
        <FormDetailsView
        formId={address.formId}
        action={
          <Button variant="ghost" size="sm" onClick={() => void setAddress({ formId: null })}>
            <ArrowLeft />
            {t("go_back", "Voltar")}
          </Button>
        }
        />
      </>
    );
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
