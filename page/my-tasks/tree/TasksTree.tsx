// The sidebar's ready-made views of the inbox, each with its count.
import { AlarmClockOff, CalendarCheck, CalendarX, Globe, ListTodo, Lock, type LucideIcon } from "lucide-react";
import { useRef } from "react";
import { useTranslation } from "react-i18next";
import { useLocation, useNavigate } from "react-router";
import { useAuth } from "../../auth";
import { useEnterpriseContext } from "../../companies";
import { useSidebar } from "../../core/sidebar";
import { cn } from "../../core/ui";
import { useScrollRestore } from "../../layout";
import { useInboxQuery } from "../inbox/use-inbox-query";
import { TREE_EXTRAS, TREE_ROWS, treeCounts, treeRequest, treeTarget, type TreeRow } from "./tree-counts";

const GROUPS: { key: string; label: string; rows: { row: TreeRow; icon: LucideIcon; key: string; label: string }[] }[] = [
  {
    key: "my_tasks.sidebar.section",
    label: "Minhas tarefas",
    rows: [
      { row: "all", icon: ListTodo, key: "my_tasks.sidebar.all", label: "Todas as tarefas" },
      { row: "private", icon: Lock, key: "my_tasks.sidebar.private", label: "Tarefas privadas" },
      { row: "public", icon: Globe, key: "my_tasks.sidebar.public", label: "Tarefas públicas" },
    ],
  },
  {
    key: "my_tasks.sidebar.scheduled",
    label: "Tarefas agendadas",
    rows: [
      { row: "onTime", icon: CalendarCheck, key: "my_tasks.sidebar.on_time", label: "Tarefas no prazo" },
      { row: "overdue", icon: CalendarX, key: "my_tasks.sidebar.overdue", label: "Tarefas atrasadas" },
      { row: "noDue", icon: AlarmClockOff, key: "my_tasks.sidebar.no_due", label: "Tarefas sem prazo" },
    ],
  },
];

function useFirstCount(userId: number, companyId: number, extra: (typeof TREE_EXTRAS)[keyof typeof TREE_EXTRAS]) {
  const query = useInboxQuery(treeRequest(userId, companyId, extra));
  return query.isError ? undefined : query.data?.pages[0]?.not_completed_count;
}

export function TasksTree() {
  const { t } = useTranslation();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const { state, isMobile } = useSidebar();
  const collapsed = state === "collapsed" && !isMobile;
  const navigate = useNavigate();
  const { search } = useLocation();
  const box = useRef<HTMLDivElement>(null);
  useScrollRestore(enterprise ? `taskstree:${enterprise.uuid}` : null, box);
  const userId = Number(user?.id ?? 0);
  const companyId = Number(enterprise?.id ?? 0);
  const counts = treeCounts({
    all: useFirstCount(userId, companyId, TREE_EXTRAS.all),
    private: useFirstCount(userId, companyId, TREE_EXTRAS.private),
    overdue: useFirstCount(userId, companyId, TREE_EXTRAS.overdue),
    noDue: useFirstCount(userId, companyId, TREE_EXTRAS.noDue),
  });
  if (!enterprise) return null;
  const params = new URLSearchParams(search);
  return (
    <div ref={box} data-slot="tasks-tree" className="flex flex-col gap-2 px-2 py-1">
      {GROUPS.map((group) => (
        <div key={group.key} className="flex flex-col">
          {!collapsed && <p className="px-2 pt-1 pb-0.5 text-xs font-medium text-muted-foreground">{t(group.key, group.label)}</p>}
          {group.rows.map(({ row, icon: Icon, key, label }) => {
            const active = TREE_ROWS[row].active(params);
            const count = counts[row];
            return (
              <button
                key={row}
                type="button"
                data-slot="tasks-tree-row"
                data-row={row}
                data-active={active || undefined}
                title={collapsed ? t(key, label) : undefined}
                aria-label={collapsed ? t(key, label) : undefined}
                onClick={() => void navigate(treeTarget(`/c/${enterprise.uuid}`, params, row))}
                className={cn("flex items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm hover:bg-sidebar-accent", active && "bg-sidebar-accent font-medium")}
              >
                <Icon className="size-4 shrink-0" />
                {!collapsed && <span className="flex-1 truncate">{t(key, label)}</span>}
                {!collapsed && count !== undefined && (
                  <span data-slot="tasks-tree-count" className="text-xs text-muted-foreground tabular-nums">
                    {count}
                  </span>
                )}
              </button>
            );
          })}
        </div>
      ))}
    </div>
  );
}
