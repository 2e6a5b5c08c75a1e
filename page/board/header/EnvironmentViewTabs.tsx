import { BarChart3, CalendarDays, KanbanSquare, List, MessageCircle, type LucideIcon } from "lucide-react";
import { useLayoutEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useLocation, useNavigate, useParams } from "react-router";
import { WorkspaceTabs } from "../../core/components";
import { useOptionalEnterpriseContext } from "../../companies";
import { useEnvironmentContext } from "../../environments";
import { useRefusedViewRowsGuard, useViewRows } from "./view-rows";
import { activeTab, queryForTab, tabAddress, visibleTabs, type ViewTab } from "./view-tabs";
import { useWhatsAppTie } from "./whatsapp-tie";

const ICONS: Record<ViewTab, LucideIcon> = {
  board: KanbanSquare,
  list: List,
  calendar: CalendarDays,
  charts: BarChart3,
  whatsapp: MessageCircle,
};

const LABELS_FROM_PX = 850;

export interface EnvironmentViewTabsProps {
  /** Whether one of the company's WhatsApp numbers is tied to this environment. */
  whatsappTied?: boolean;
}

/** Shows labels only while the strip's container (the frame's tab bar, else the strip's parent) is wide enough. */
function useWideEnough(minimum: number) {
  const box = useRef<HTMLDivElement>(null);
  const [wide, setWide] = useState(true);
  useLayoutEffect(() => {
    const strip = box.current;
    const element = strip?.closest<HTMLElement>('[data-slot="content-tabs-bar"]') ?? strip?.parentElement;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setWide(element.clientWidth >= minimum));
    observer.observe(element);
    return () => observer.disconnect();
  }, [minimum]);
  return [box, wide] as const;
}

/** The tab strip of an environment's views. */
export function EnvironmentViewTabs({ whatsappTied = false }: EnvironmentViewTabsProps) {
  const { t } = useTranslation();
  const { pathname, search } = useLocation();
  const navigate = useNavigate();
  const params = useParams();
  const { environment } = useEnvironmentContext();
  const companyUuid = useOptionalEnterpriseContext()?.enterprise?.uuid ?? params.enterprise_id;
  const environmentUuid = environment?.uuid ?? params.environment_id;
  const rows = useViewRows(environment?.id);
  useRefusedViewRowsGuard(rows.error, companyUuid, params.environment_id ?? environmentUuid);
  const [box, wide] = useWideEnough(LABELS_FROM_PX);

  const tied = useWhatsAppTie(environment?.id);
  const tabs = visibleTabs(rows.data, whatsappTied || tied);
  const current = activeTab(pathname);

  const select = (key: string) => {
    const spec = tabs.find((tab) => tab.tab === key);
    if (!spec || !companyUuid || !environmentUuid || spec.tab === current) return;
    const query = queryForTab(current, spec.tab, search, environmentUuid, window.sessionStorage);
    navigate(tabAddress(companyUuid, environmentUuid, spec, query));
  };

  return (
    <div ref={box} className="min-w-0 flex-1" data-slot="environment-view-tabs">
      <WorkspaceTabs
        ariaLabel={t("view_tabs", "Visualizações")}
        activeKey={current}
        onSelect={select}
        items={tabs.map((spec) => {
          const Icon = ICONS[spec.tab];
          const label = t(spec.labelKey, spec.label);
          return {
            key: spec.tab,
            icon: <Icon className="size-4" aria-hidden="true" />,
            label: wide ? label : <span className="sr-only">{label}</span>,
          };
        })}
      />
    </div>
  );
}
