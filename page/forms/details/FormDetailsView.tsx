import { useQuery } from "@tanstack/react-query";
import { AlertCircle, CheckCircle2, ExternalLink, FilePen } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useTaskDetails } from "../../cards";
import { useEnterpriseContext } from "../../companies";
import { settings } from "../../core/config";
import { normalizeUrl } from "../../core/hooks/urls";
import { Button, LineTabs, LineTabsContent, LineTabsList, LineTabsTrigger, Spinner } from "../../core/ui";
import { fetchInputsQuery } from "../../grid";
import { FormDesignEditor } from "../design/FormDesignEditor";
import { isFormUuid, isPublished } from "../model/form-records";
import { useFormStage, useFormSubmissions } from "../model/form-queries";
import { FormOverviewPanel } from "./FormOverviewPanel";
import { FormSettingsTab } from "./FormSettingsTab";
import { FormSubmissionsTable } from "./FormSubmissionsTable";

/** The public page of a form: the address the service gives, else the forms host's. */
export const publicFormUrl = (form: { uuid: string; url: string | null }) => normalizeUrl(form.url) ?? `${settings.formsOrigin}/f/${encodeURIComponent(form.uuid)}`;

const TABS = [
  ["overview", "overview_text", "Visão geral"],
  ["review_form", "review_form", "Revisar formulário"],
  ["submissions", "submissions", "Envios"],
  ["settings", "settings_text", "Configurações"],
  ["workflow", "workflow", "Fluxo de trabalho"],
  ["rules", "rules", "Regras"],
] as const;
type Tab = (typeof TABS)[number][0];

function ComingSoon({ children }: { children: ReactNode }) {
  return <p className="flex h-[300px] items-center justify-center italic text-muted-foreground">{children}</p>;
}

export interface FormDetailsViewProps {
  formId: string;
  action?: ReactNode;
}

/** One form: its state and public page, figures, design, submissions and settings, in tabs of which only the open one is drawn. */
export function FormDetailsView({ formId, action }: FormDetailsViewProps) {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const companyId = enterprise?.id;
  const validId = isFormUuid(formId);
  const stage = useFormStage(companyId, validId ? formId : null);
  const form = stage.data?.form;
  const submissions = useFormSubmissions(companyId, form?.uuid);
  const details = useTaskDetails();
  const [tab, setTab] = useState<Tab>("overview");
  const inputs = useQuery(fetchInputsQuery(form?.environment_id ?? 0));

  if (validId && stage.isLoading)
    return (
      <div className="flex h-[500px] items-center justify-center">
        <Spinner className="size-10" />
      </div>
    );
  if (!validId || stage.isError || !stage.data || !form)
    return (
      <div data-slot="form-details-error" className="flex flex-col gap-4 px-6">
        {action && <div>{action}</div>}
        <div className="flex h-[300px] flex-col items-center justify-center gap-2 text-center">
          <AlertCircle className="size-10 text-destructive" aria-hidden />
          <p className="font-semibold">{t("error_loading_form_details", "Erro ao carregar detalhes")}</p>
          <p className="text-sm text-muted-foreground">{t("please_try_again_later", "Tente novamente mais tarde.")}</p>
        </div>
      </div>
    );

  const published = isPublished(form);
  const customFields = inputs.data ?? stage.data.environment_inputs;

  return (
    <div data-slot="form-details" className="mx-auto flex max-w-6xl flex-col gap-6 px-6 pb-10">
      <header className="flex flex-wrap items-center gap-3">
        {action}
        <h1 className="min-w-0 flex-1 truncate font-display text-2xl font-semibold" data-slot="form-details-title">
          {form.name}
        </h1>
        <Button variant="secondary" onClick={() => window.open(publicFormUrl(form), "_blank", "noopener,noreferrer")}>
          <ExternalLink />
          {t("view_form", "Ver formulário")}
        </Button>
        {published ? (
          <span data-slot="form-details-state" className="inline-flex items-center gap-1 rounded-full bg-primary px-3 py-1 text-sm font-medium text-primary-foreground">
            <CheckCircle2 className="size-4" aria-hidden />
            {t("published", "Publicado")}
          </span>
        ) : (
          <span data-slot="form-details-state" className="inline-flex items-center gap-1 rounded-full bg-muted px-3 py-1 text-sm font-medium text-muted-foreground">
            <FilePen className="size-4" aria-hidden />
            {t("draft", "Rascunho")}
          </span>
        )}
      </header>

      <LineTabs value={tab} onValueChange={(value) => setTab(value as Tab)}>
        <LineTabsList className="overflow-x-auto">
          {TABS.map(([value, key, label]) => (
            <LineTabsTrigger key={value} value={value} className="shrink-0 whitespace-nowrap">
              {t(key, label)}
            </LineTabsTrigger>
          ))}
        </LineTabsList>
        <LineTabsContent value="overview" className="pt-4">
          <FormOverviewPanel stats={stage.data.form_info} leads={stage.data.last_month_leads} />
        </LineTabsContent>
        <LineTabsContent value="review_form" className="pt-4">
          <FormDesignEditor uuid={form.uuid} customFields={customFields} />
        </LineTabsContent>
        <LineTabsContent value="submissions" className="pt-4">
          <FormSubmissionsTable cards={submissions.isError ? [] : submissions.cards} onOpen={(uuid, title) => details.openTask(uuid, title)} activeCardUuid={details.cardUuid} />
        </LineTabsContent>
        <LineTabsContent value="settings" className="pt-4">
          <FormSettingsTab stage={stage.data} />
        </LineTabsContent>
        <LineTabsContent value="workflow">
          <ComingSoon>{t("workflow_configuration_coming_soon", "Configuração de workflow em breve")}</ComingSoon>
        </LineTabsContent>
        <LineTabsContent value="rules">
          <ComingSoon>{t("rules_configuration_coming_soon", "Configuração de regras em breve")}</ComingSoon>
        </LineTabsContent>
      </LineTabs>
    </div>
  );
}
