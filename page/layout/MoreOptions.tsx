import { NavLink, useLocation } from "react-router";
import { useTranslation } from "react-i18next";
import { Boxes, FileText, LayoutTemplate, LifeBuoy, MessageSquare, Settings, Trash2, type LucideIcon } from "lucide-react";
import { EnterpriseStaffGuard } from "../companies";
import { preloadCompanyRoute } from "../core/routes/route-preload";
import { SidebarGroup, SidebarGroupLabel, SidebarMenu, SidebarMenuButton, SidebarMenuItem, useSidebar } from "../core/sidebar";

interface Entry {
  to: string;
  icon: LucideIcon;
  key: string;
  label: string;
  staff: boolean;
  active?: (path: string, base: string) => boolean;
  /** Lit on its own path only, not on the paths below it. */
  exact?: boolean;
}

const ENTRIES: readonly Entry[] = [
  {
    to: "settings",
    icon: Settings,
    key: "settings_text",
    label: "Configurações",
    staff: true,
    active: (path, base) =>
      path.startsWith(`${base}/settings`) && !path.startsWith(`${base}/settings/whatsapp`) && !path.startsWith(`${base}/settings/forms`),
  },
  { to: "environments", icon: Boxes, key: "environment_text", label: "Ambientes", staff: false },
  { to: "settings/whatsapp", icon: MessageSquare, key: "whatsapp_text", label: "WhatsApp", staff: true },
  { to: "settings/forms", icon: FileText, key: "my_forms", label: "Formulários", staff: true },
  { to: "models", icon: LayoutTemplate, key: "models_text", label: "Modelos", staff: true },
  { to: "trash", icon: Trash2, key: "trash_text", label: "Lixeira", staff: true, exact: true },
  { to: "help", icon: LifeBuoy, key: "help_text", label: "Ajuda", staff: false, exact: true },
];

/** The company's other pages; members see only the environments and help. */
export function MoreOptions({ companyUuid }: { companyUuid: string }) {
  const { t } = useTranslation();
  const { state } = useSidebar();
  const { pathname } = useLocation();
  const base = `/c/${companyUuid}`;
  return (
    <SidebarGroup data-slot="more-options">
      {state === "expanded" && <SidebarGroupLabel>{t("more_options", "Mais opções")}</SidebarGroupLabel>}
      <SidebarMenu>
        {ENTRIES.map((entry) => {
          const to = `${base}/${entry.to}`;
          const isActive = entry.active ? entry.active(pathname, base) : pathname === to || (!entry.exact && pathname.startsWith(`${to}/`));
          const Icon = entry.icon;
          const item = (
            <SidebarMenuItem key={entry.to}>
              <SidebarMenuButton asChild isActive={isActive} tooltip={t(entry.key, entry.label)}>
                <NavLink to={to} end={entry.exact} onPointerDown={() => preloadCompanyRoute(companyUuid, entry.to)} onKeyDown={(event) => event.key === "Enter" && preloadCompanyRoute(companyUuid, entry.to)}>
                  <Icon aria-hidden="true" />
                  <span>{t(entry.key, entry.label)}</span>
                </NavLink>
              </SidebarMenuButton>
            </SidebarMenuItem>
          );
          return entry.staff ? <EnterpriseStaffGuard key={entry.to}>{item}</EnterpriseStaffGuard> : item;
        })}
      </SidebarMenu>
    </SidebarGroup>
  );
}
