import { useTranslation } from "react-i18next";
import { PageShell } from "../../layout";

/** The company's automations, not built yet: only reachable by its address, behind the settings guard. */
export default function AutomationPage() {
  const { t } = useTranslation();
  return (
    <PageShell documentTitle={`${t("automation_text", "Automação")} | Vorn`} headerTitle={<span className="font-semibold">{t("automation_text", "Automação")}</span>} wrapContent={false}>
      <div data-slot="automation-page" className="flex flex-1 items-center justify-center">
        <h1 className="text-3xl font-bold">{t("coming_soon_text", "Em breve no sistema")}</h1>
      </div>
    </PageShell>
  );
}
