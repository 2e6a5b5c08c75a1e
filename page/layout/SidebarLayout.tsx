import { NavLink, Outlet, useParams } from "react-router";
import { useTranslation } from "react-i18next";
import { Bell, CheckSquare, Home, LogOut, MessageCircle, NotebookPen, Settings } from "lucide-react";
import { useAuth } from "../auth";
import { useEnterpriseContext } from "../companies";
import { cn } from "../core/ui/cn";

const LINKS = [
  { to: "", end: true, icon: Home, key: "sidebar_home", label: "Início" },
  { to: "my-tasks", icon: CheckSquare, key: "sidebar_my_tasks", label: "Minhas tarefas" },
  { to: "notes", icon: NotebookPen, key: "sidebar_notes", label: "Notas" },
  { to: "chat", icon: MessageCircle, key: "sidebar_chat", label: "Chat" },
  { to: "notification", icon: Bell, key: "sidebar_notifications", label: "Notificações" },
  { to: "settings", icon: Settings, key: "sidebar_settings", label: "Configurações" },
];

/** The company area's frame: the rail with the company, its sections and the account, around the page. */
export default function SidebarLayout() {
  const { t } = useTranslation();
  const { enterprise_id: enterpriseId } = useParams();
  const { enterprise } = useEnterpriseContext();
  const { user, logoutContext } = useAuth();
  const base = `/c/${enterpriseId ?? enterprise?.uuid ?? ""}`;

  return (
    <div data-slot="sidebar-layout" className="flex min-h-0 flex-1">
      <nav aria-label={t("sidebar_label", "Navegação da empresa")} className="flex w-60 shrink-0 flex-col gap-1 border-r border-border bg-sidebar p-3">
        <div className="mb-3 flex items-center gap-2 px-2 py-1.5">
          <span className="flex size-8 items-center justify-center rounded-lg bg-vorn text-sm font-bold text-white">
            {enterprise?.name.charAt(0).toUpperCase() ?? "V"}
          </span>
          <span data-slot="sidebar-company-name" className="truncate text-sm font-semibold text-foreground">
            {enterprise?.name ?? ""}
          </span>
        </div>
        {LINKS.map(({ to, end, icon: Icon, key, label }) => (
          <NavLink
            key={key}
            to={to ? `${base}/${to}` : base}
            end={end}
            className={({ isActive }) =>
              cn(
                "flex items-center gap-2.5 rounded-lg px-2.5 py-2 text-sm text-muted-foreground transition hover:bg-accent hover:text-foreground",
                isActive && "bg-accent font-medium text-foreground",
              )
            }
          >
            <Icon className="size-4" aria-hidden="true" />
            {t(key, label)}
          </NavLink>
        ))}
        <div className="mt-auto flex flex-col gap-1 border-t border-border pt-3">
          <span className="truncate px-2.5 text-xs text-muted-foreground">{user?.email}</span>
          <button
            type="button"
            onClick={logoutContext}
            className="flex items-center gap-2.5 rounded-lg px-2.5 py-2 text-sm text-muted-foreground transition hover:bg-accent hover:text-foreground"
          >
            <LogOut className="size-4" aria-hidden="true" />
            {t("sign_out", "Sair da conta")}
          </button>
        </div>
      </nav>
      <div data-slot="sidebar-content" className="flex min-w-0 flex-1 flex-col overflow-y-auto">
        <Outlet />
      </div>
    </div>
  );
}
