import { useTranslation } from "react-i18next";
import { Plus } from "lucide-react";
import { EnterpriseStaffGuard } from "../companies";
import { SidebarGroup, SidebarGroupLabel, useSidebar } from "../core/sidebar";
import { runFrameAction } from "./frame-actions";
import { SidebarEnvironments } from "./sidebar-slots";

/** The sidebar's environments: the tree for everyone, "Cadastrar pasta ou ambiente" for the company's owner and managers. */
export function EnvironmentsEntry() {
  const { t } = useTranslation();
  const { state } = useSidebar();
  const label = t("register_folder_or_environment", "Cadastrar pasta ou ambiente");
  return (
    <SidebarGroup data-slot="sidebar-environments">
      <div className="flex items-center justify-between">
        {state === "expanded" && <SidebarGroupLabel>{t("environment_text", "Ambientes")}</SidebarGroupLabel>}
        <EnterpriseStaffGuard>
          <button
            type="button"
            onClick={() => runFrameAction("create-environment")}
            aria-label={label}
            title={label}
            className="flex size-7 items-center justify-center rounded-md text-muted-foreground transition hover:bg-accent hover:text-foreground"
          >
            <Plus className="size-4" aria-hidden="true" />
          </button>
        </EnterpriseStaffGuard>
      </div>
      <SidebarEnvironments />
    </SidebarGroup>
  );
}
