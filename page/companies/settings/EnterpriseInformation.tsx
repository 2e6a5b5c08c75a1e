import { ArrowRight, Download, FileText, Settings, Upload, Users, type LucideIcon } from "lucide-react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { SettingsPageHero } from "../../core/components/SettingsPageHero";
import { useEnterpriseContext } from "../enterprise-context";
import { useEnterpriseRole } from "../role";

interface Shortcut {
  key: string;
  icon: LucideIcon;
  name: string;
  description: string;
}

/** The company information page: shortcuts to the other settings pages. */
export default function EnterpriseInformation() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { enterprise } = useEnterpriseContext();
  const { isOwner } = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);
  const shortcuts: Shortcut[] = [
    ...(isOwner
      ? [{ key: "workspace", icon: Settings, name: t("quicklink_workspace_name", "Espaço de trabalho"), description: t("quicklink_workspace_desc", "Nome, descrição e marca visual") }]
      : []),
    { key: "members", icon: Users, name: t("quicklink_members_name", "Membros do time"), description: t("quicklink_members_desc", "Convide e gerencie permissões") },
    { key: "forms", icon: FileText, name: t("quicklink_forms_name", "Formulários"), description: t("quicklink_forms_desc", "Captação pública de leads") },
    { key: "imports", icon: Upload, name: t("quicklink_imports_name", "Importações"), description: t("quicklink_imports_desc", "Traga dados de outras ferramentas") },
    { key: "exports", icon: Download, name: t("quicklink_exports_name", "Exportações"), description: t("quicklink_exports_desc", "Baixe ambientes em planilha") },
  ];
  return (
    <div>
      <SettingsPageHero title={t("company_information", "Informações da empresa")} />
      <section className="px-6 pb-8">
        <h2 className="font-display text-base font-semibold">{t("explore_text", "Explorar")}</h2>
        <p className="text-sm text-muted-foreground">{t("explore_shortcuts_subtitle", "Atalhos para outras seções")}</p>
        <div className="mt-4 grid gap-3 sm:grid-cols-2 xl:grid-cols-3">
          {shortcuts.map((shortcut, index) => (
            <button
              key={shortcut.key}
              type="button"
              // Tiles fade in one after another (CSS, so a page that is not animating still shows them).
              style={{ animationDelay: `${0.2 + 0.04 * Math.min(index, 5)}s`, animationFillMode: "backwards" }}
              onClick={() => void navigate(`/c/${enterprise?.uuid ?? ""}/settings/${shortcut.key}`, { replace: true })}
              className="group flex animate-fade-in items-center gap-3 rounded-xl border bg-white p-4 text-left transition-colors hover:border-vorn/40"
            >
              <span className="flex size-10 shrink-0 items-center justify-center rounded-lg bg-vorn/10 text-vorn">
                <shortcut.icon className="size-5" />
              </span>
              <span className="min-w-0 flex-1">
                <span className="block text-sm font-medium">{shortcut.name}</span>
                <span className="block truncate text-xs text-muted-foreground">{shortcut.description}</span>
              </span>
              <ArrowRight className="size-4 text-muted-foreground transition-transform group-hover:translate-x-0.5" />
            </button>
          ))}
        </div>
      </section>
    </div>
  );
}
