import { Building2, ChevronsLeft, ChevronsRight, Inbox, LayoutGrid, LogOut, Trash2 } from "lucide-react";
import { useState, type ReactNode } from "react";
import { Link, Outlet, useLocation, useNavigate, useSearchParams } from "react-router";
import { useAuth } from "../../auth";
import { useTranslation } from "../../core/translations";
import {
  cn,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  Logo,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from "../../core/ui";
import { UserAvatar } from "../../core/components";
import { useEnterpriseContext } from "../enterprise-context";
import type { Enterprise } from "../types";
import { useManagedCompanies } from "./manage-api";
import { manageTabOf, type ManageTab } from "./manage-tabs";

interface FilterEntry {
  tab: ManageTab;
  label: string;
  icon: ReactNode;
  count: number;
  alert?: boolean;
}

/** The frame of company management: a brand-coloured window, the filter aside and the routed page. */
export default function ManageEnterprisesLayout() {
  const { t } = useTranslation();
  const [collapsed, setCollapsed] = useState(false);
  const [params] = useSearchParams();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const { user, logoutContext } = useAuth();
  const { handleEnterpriseChange } = useEnterpriseContext();
  const { data } = useManagedCompanies();
  const onRestorePage = pathname.startsWith("/manage-enterprises/recover/");
  const current: ManageTab | null = pathname === "/manage-enterprises" ? manageTabOf(params.get("tab")) : onRestorePage ? "excluidos" : null;

  const active = (data?.enterprises.size ?? 0) + (data?.pending.size ?? 0);
  const invites = (data?.invites.size ?? 0) + (data?.connectionInvites.size ?? 0);
  const deleted = data?.toRestore.size ?? 0;
  const entries: FilterEntry[] = [
    { tab: "todos", label: t("all", "Todos"), icon: <LayoutGrid className="size-4" />, count: active + invites + deleted },
    { tab: "ativos", label: t("active_workspaces", "Espaços ativos"), icon: <Building2 className="size-4" />, count: active },
    { tab: "convites", label: t("invites", "Convites"), icon: <Inbox className="size-4" />, count: invites, alert: true },
    { tab: "excluidos", label: t("deleted_workspaces", "Espaços excluídos"), icon: <Trash2 className="size-4" />, count: deleted },
  ];

  const open = (company: Enterprise) => {
    handleEnterpriseChange(company);
    void navigate(`/c/${company.uuid}`);
  };

  return (
    <div className="flex h-dvh w-full gap-2 bg-vorn p-2">
      <aside
        data-testid="manage-aside"
        className={cn("flex shrink-0 flex-col text-white transition-[width]", collapsed ? "w-[52px]" : "w-[272px]")}
      >
        <div className="flex h-14 items-center justify-between px-2">
          {!collapsed && <Logo className="h-7 w-auto brightness-0 invert" />}
          <button
            type="button"
            onClick={() => setCollapsed((value) => !value)}
            aria-label={collapsed ? t("expand", "Expandir") : t("collapse", "Recolher")}
            className="rounded-md p-1.5 hover:bg-white/10"
          >
            {collapsed ? <ChevronsRight className="size-4" /> : <ChevronsLeft className="size-4" />}
          </button>
        </div>
        {!collapsed && <p className="px-3 pt-4 pb-2 text-xs font-medium uppercase tracking-wide text-white/60">{t("filters", "Filtros")}</p>}
        <nav className="flex flex-col gap-1 px-1" aria-label={t("filters", "Filtros")}>
          {entries.map((entry) => {
            const link = (
              <Link
                key={entry.tab}
                to={entry.tab === "todos" ? "/manage-enterprises" : `/manage-enterprises?tab=${entry.tab}`}
                aria-current={current === entry.tab ? "page" : undefined}
                aria-label={collapsed ? entry.label : undefined}
                className={cn(
                  "flex items-center gap-3 rounded-lg text-sm hover:bg-white/10",
                  collapsed ? "size-10 justify-center rounded-full" : "px-3 py-2",
                  current === entry.tab && "bg-white/15 font-medium",
                )}
              >
                {entry.icon}
                {!collapsed && <span className="flex-1">{entry.label}</span>}
                {!collapsed && entry.count > 0 && (
                  <span className={cn("rounded-full px-2 text-xs", entry.alert ? "bg-red-500 text-white" : "bg-white/20")}>{entry.count}</span>
                )}
              </Link>
            );
            return collapsed ? (
              <Tooltip key={entry.tab}>
                <TooltipTrigger asChild>{link}</TooltipTrigger>
                <TooltipContent side="right">{entry.label}</TooltipContent>
              </Tooltip>
            ) : (
              link
            );
          })}
        </nav>
        <div className="mt-auto p-1">
          <DropdownMenu>
            <DropdownMenuTrigger className="flex w-full items-center gap-2 rounded-lg p-2 text-left hover:bg-white/10">
              <UserAvatar user={user ?? undefined} size="sm" />
              {!collapsed && <span className="truncate text-sm">{user?.name}</span>}
            </DropdownMenuTrigger>
            <DropdownMenuContent side="top" align="start" className="w-64">
              <DropdownMenuLabel>
                <span className="block truncate">{user?.name}</span>
                <span className="block truncate text-xs font-normal text-muted-foreground">{user?.email}</span>
              </DropdownMenuLabel>
              <DropdownMenuSeparator />
              <DropdownMenuLabel className="text-xs text-muted-foreground">{t("my_companies", "Meus espaços de trabalho")}</DropdownMenuLabel>
              {(data?.enterprises.items ?? []).map((company) => (
                <DropdownMenuItem key={company.uuid} onSelect={() => open(company)}>
                  {company.name}
                </DropdownMenuItem>
              ))}
              <DropdownMenuSeparator />
              <DropdownMenuItem onSelect={() => logoutContext()}>
                <LogOut className="size-4" />
                {t("logut_account", "Sair")}
              </DropdownMenuItem>
            </DropdownMenuContent>
          </DropdownMenu>
        </div>
      </aside>
      <main className="min-w-0 flex-1 overflow-y-auto rounded-2xl bg-background">
        <Outlet />
      </main>
    </div>
  );
}
