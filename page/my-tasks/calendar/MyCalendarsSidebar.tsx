// "Meus calendários": the private calendar and the company's environments,
// each shown or hidden in the personal calendar without asking the service.
import { ChevronDown, Eye, EyeOff, Lock, Plus, X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useAuth } from "../../auth";
import { useEnterpriseContext } from "../../companies";
import { useSidebar } from "../../core/sidebar";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui";
import { useFoldersQuery } from "../../environments";
import { useCalendarVisibility } from "./calendar-visibility";

export function MyCalendarsSidebar() {
  const { t } = useTranslation();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const { state, isMobile } = useSidebar();
  const collapsed = state === "collapsed" && !isMobile;
  const [open, setOpen] = useState(true);
  const visibility = useCalendarVisibility(enterprise?.id);
  const folders = useFoldersQuery(enterprise?.id, user ? Number(user.id) : undefined).data;
  const all = folders ? [...folders.environments, ...folders.folders.flatMap((f) => f.environments)] : [];
  const listed = all.filter((e) => !visibility.isEnvRemoved(e.id));
  const removed = all.filter((e) => visibility.isEnvRemoved(e.id));
  const anyEnabled = listed.some((e) => visibility.isEnvEnabled(e.id));
  const eye = (on: boolean) => (on ? <Eye className="size-4" /> : <EyeOff className="size-4" />);

  return (
    <div data-slot="my-calendars" className="flex flex-col gap-1 px-2 py-1 text-sm">
      {!collapsed && <p className="px-2 pt-1 text-xs font-medium text-muted-foreground">{t("calendar_sidebar.title", "Meus calendários")}</p>}
      <button
        type="button"
        data-slot="my-calendars-private"
        data-enabled={visibility.isPrivateEnabled}
        title={collapsed ? t("calendar_sidebar.private", "Calendário privado") : undefined}
        onClick={visibility.togglePrivate}
        className={cn("flex items-center gap-2 rounded-md px-2 py-1.5 hover:bg-sidebar-accent", !visibility.isPrivateEnabled && "opacity-50")}
      >
        <Lock className="size-4" />
        {!collapsed && <span className="flex-1 truncate text-left">{t("calendar_sidebar.private", "Calendário privado")}</span>}
        {!collapsed && eye(visibility.isPrivateEnabled)}
      </button>
      <div className="flex items-center gap-1 px-2 pt-1">
        {!collapsed && (
          <button type="button" className="flex flex-1 items-center gap-1 text-xs font-medium text-muted-foreground" onClick={() => setOpen(!open)}>
            <ChevronDown className={cn("size-3.5 transition-transform", !open && "-rotate-90")} />
            {t("calendar_sidebar.environments", "Ambientes")}
          </button>
        )}
        {!collapsed && (
          <button
            type="button"
            aria-label={t("calendar_sidebar.toggle_all", "Mostrar/ocultar todos")}
            title={t("calendar_sidebar.toggle_all", "Mostrar/ocultar todos")}
            onClick={() => visibility.setEnvsEnabled(listed.map((e) => e.id), !anyEnabled)}
            className="rounded p-0.5 text-muted-foreground hover:bg-sidebar-accent"
          >
            {eye(anyEnabled)}
          </button>
        )}
      </div>
      {(open || collapsed) &&
        listed.map((environment) => {
          const enabled = visibility.isEnvEnabled(environment.id);
          return (
            <div key={environment.id} data-slot="my-calendars-environment" data-enabled={enabled} className={cn("group flex items-center gap-2 rounded-md px-2 py-1.5 hover:bg-sidebar-accent", !enabled && "opacity-50")}>
              <button type="button" title={collapsed ? environment.name : undefined} className="flex min-w-0 flex-1 items-center gap-2 text-left" onClick={() => visibility.toggleEnv(environment.id)}>
                {environment.photo ? <span className="shrink-0">{environment.photo}</span> : <span className="size-2.5 shrink-0 rounded-full" style={{ background: environment.color || "#a1a1aa" }} />}
                {!collapsed && <span className="flex-1 truncate">{environment.name}</span>}
              </button>
              {!collapsed && (
                <>
                  <button type="button" aria-label={t("calendar_sidebar.remove", "Remover")} className="hidden rounded p-0.5 text-muted-foreground group-hover:inline-flex" onClick={() => visibility.removeEnv(environment.id)}>
                    <X className="size-3.5" />
                  </button>
                  <button type="button" aria-label={environment.name} className="rounded p-0.5 text-muted-foreground" onClick={() => visibility.toggleEnv(environment.id)}>
                    {eye(enabled)}
                  </button>
                </>
              )}
            </div>
          );
        })}
      {!collapsed && (
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <button type="button" className="flex items-center gap-2 rounded-md px-2 py-1.5 text-muted-foreground hover:bg-sidebar-accent">
              <Plus className="size-4" />
              {t("calendar_sidebar.add_environment", "Adicionar ambiente")}
            </button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="start">
            {removed.length === 0 ? (
              <DropdownMenuItem disabled>{t("calendar_sidebar.no_removed", "Nenhum ambiente removido")}</DropdownMenuItem>
            ) : (
              removed.map((environment) => (
                <DropdownMenuItem key={environment.id} onSelect={() => visibility.restoreEnv(environment.id)}>
                  {environment.photo || "•"} {environment.name}
                </DropdownMenuItem>
              ))
            )}
          </DropdownMenuContent>
        </DropdownMenu>
      )}
    </div>
  );
}
