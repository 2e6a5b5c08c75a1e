// "Personalizar Ambiente": the environment's labels, fields, columns, views,
// privacy, and the tabs other features register (the WhatsApp lead
// settings), in one dialog opened from the board and the list view.
import { Suspense, useState } from "react";
import { useTranslation } from "react-i18next";
import { useOptionalEnterpriseContext } from "../../companies";
import { Dialog, DialogContent, DialogDescription, DialogTitle, Spinner, Tabs, TabsContent, TabsList, TabsTrigger } from "../../core/ui";
import { environmentSettingsTabs, type Environment } from "../../environments";
import { ColumnsTab } from "./ColumnsTab";
import { FieldsTab } from "./FieldsTab";
import { LabelsTab } from "./LabelsTab";
import { PrivacyTab } from "./PrivacyTab";
import { SettingsHeader } from "./SettingsHeader";
import { useSettingsLiveUpdates } from "./settings-live";
import { ViewsTab } from "./ViewsTab";

export const SETTINGS_TABS = [
  { tab: "tags", key: "labels_text", label: "Etiquetas" },
  { tab: "inputs", key: "environment_fields_text", label: "Campos" },
  { tab: "columns", key: "columns_text", label: "Colunas" },
  { tab: "views", key: "add_visualization", label: "Visualizações" },
  { tab: "permission", key: "privacy_and_permissions", label: "Privacidade e permissões" },
] as const;
/** One of the dialog's own tabs, or one a feature above the board registered (the WhatsApp lead settings). */
export type SettingsTab = (typeof SETTINGS_TABS)[number]["tab"] | (string & {});

export interface SettingsPipelineProps {
  environment: Environment;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

function SettingsBody({ environment }: { environment: Environment }) {
  const { t } = useTranslation();
  const companyId = useOptionalEnterpriseContext()?.enterprise?.id;
  const [tab, setTab] = useState<SettingsTab>("tags");
  const registered = environmentSettingsTabs();
  const [savedName, setSavedName] = useState(environment.name);
  const [name, setName] = useState(environment.name);
  // A rename pushed from elsewhere reaches the box only while it holds the saved name.
  useSettingsLiveUpdates(companyId, environment.id, (pushed) => {
    if (name === savedName) setName(pushed);
    setSavedName(pushed);
  });

  return (
    <>
      <DialogTitle className="sr-only">{t("personalize_environment", { defaultValue: "Personalizar Ambiente" })}</DialogTitle>
      <DialogDescription className="sr-only">{environment.name}</DialogDescription>
      <SettingsHeader environment={environment} name={name} onName={setName} savedName={savedName} onSaved={setSavedName} />
      <Tabs value={tab} onValueChange={(v) => setTab(v as SettingsTab)} orientation="vertical" className="min-h-0 flex-1 gap-4">
        <TabsList className="h-fit w-52 shrink-0 flex-col items-stretch justify-start">
          {SETTINGS_TABS.map((entry) => (
            <TabsTrigger key={entry.tab} value={entry.tab} className="h-9 flex-none justify-start">
              {t(entry.key, { defaultValue: entry.label })}
            </TabsTrigger>
          ))}
          {registered.map((entry) => (
            <TabsTrigger key={entry.id} value={entry.id} className="h-9 flex-none justify-start">
              {t(entry.labelKey, { defaultValue: entry.label })}
            </TabsTrigger>
          ))}
        </TabsList>
        <div className="min-h-0 flex-1 overflow-y-auto pr-1">
          <TabsContent value="tags">
            <LabelsTab environmentId={environment.id} />
          </TabsContent>
          <TabsContent value="inputs">
            <FieldsTab />
          </TabsContent>
          <TabsContent value="columns">
            <ColumnsTab environmentId={environment.id} />
          </TabsContent>
          <TabsContent value="views">
            <ViewsTab environmentId={environment.id} />
          </TabsContent>
          <TabsContent value="permission">
            <PrivacyTab environment={environment} />
          </TabsContent>
          {registered.map(({ id, content: Content }) => (
            <TabsContent key={id} value={id}>
              <Suspense fallback={<Spinner />}>
                <Content />
              </Suspense>
            </TabsContent>
          ))}
        </div>
      </Tabs>
    </>
  );
}

export function SettingsPipeline({ environment, open, onOpenChange }: SettingsPipelineProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent
        data-slot="environment-settings"
        className="flex h-[85vh] max-w-4xl flex-col gap-4 sm:max-w-4xl"
        // Escape in a field being typed (a new label or column) cancels that field, not the dialog.
        onEscapeKeyDown={(event) => {
          if (document.activeElement instanceof HTMLElement && document.activeElement.dataset.inlineDraft !== undefined) event.preventDefault();
        }}
      >
        {/* Each opening starts from the environment's own name and the first tab. */}
        {open && <SettingsBody key={environment.id} environment={environment} />}
      </DialogContent>
    </Dialog>
  );
}
