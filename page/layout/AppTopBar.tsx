import { useEffect } from "react";
import { Link, useLocation } from "react-router";
import { useTranslation } from "react-i18next";
import { CalendarDays, CheckSquare, Home, LifeBuoy, MessageCircle, NotebookPen, Search, type LucideIcon } from "lucide-react";
import { useChatContext } from "../chat";
import { useEnterpriseContext } from "../companies";
import { useSidebar } from "../core/sidebar";
import { TITLEBAR_DRAG_REGION } from "../desktop-bridge";
import { InboxBellButton, NotificationBlockedIndicator } from "../notifications";
import { VornLogoAnimated } from "../core/ui/brand";
import { cn } from "../core/ui/cn";
import { Tooltip, TooltipContent, TooltipTrigger } from "../core/ui/tooltip";
import { runFrameAction } from "./frame-actions";
import { setLastAccess } from "./nav-positions";
import { topBarSectionOf, type SidebarSection } from "./sections";
import { useOpenSection } from "./use-section-target";
import { UserCompanyMenu } from "./switcher/UserCompanyMenu";
import { ConnectionIndicator } from "./ConnectionIndicator";

const BUTTONS: ReadonlyArray<{ section: SidebarSection; icon: LucideIcon; key: string; label: string }> = [
  { section: "home", icon: Home, key: "home_button", label: "Home" },
  { section: "tasks", icon: CheckSquare, key: "my_tasks_text", label: "Minhas tarefas" },
  { section: "calendar", icon: CalendarDays, key: "sidebar.nav_main.calendar", label: "Calendário" },
  { section: "notes", icon: NotebookPen, key: "my_notes", label: "Minhas notas" },
  { section: "chat", icon: MessageCircle, key: "chat_text", label: "Conversas" },
];

/** The coloured bar across the window: logo, section buttons, search and support. */
export function AppTopBar() {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const { unreadTotal } = useChatContext();
  const { pathname, search } = useLocation();
  const openSection = useOpenSection();
  const { isMobile } = useSidebar();
  const active = topBarSectionOf(pathname);
  const base = enterprise ? `/c/${enterprise.uuid}` : "/";

  // Environment and folder pages of this company are where "Home" returns to.
  useEffect(() => {
    if (!enterprise) return;
    const prefix = `/c/${enterprise.uuid}/`;
    if (pathname.startsWith(`${prefix}e/`) || pathname.startsWith(`${prefix}f/`)) setLastAccess(enterprise.uuid, pathname + search);
  }, [enterprise, pathname, search]);

  return (
    <header
      data-slot="app-top-bar"
      {...{ [TITLEBAR_DRAG_REGION]: "" }}
      className="flex h-[50px] shrink-0 items-center gap-2 bg-(--bar-color) px-3 text-white"
    >
      <Link to={base} aria-label="Vorn" className="mr-2 flex h-8 items-center">
        <VornLogoAnimated className="h-7 w-auto" />
      </Link>
      <nav aria-label={t("sections_label", "Seções")} className="flex items-center gap-1" {...{ [TITLEBAR_DRAG_REGION]: "" }}>
        {BUTTONS.map(({ section, icon: Icon, key, label }) => (
          <button
            key={section}
            type="button"
            data-section={section}
            aria-current={active === section ? "page" : undefined}
            aria-label={t(key, label)}
            onClick={() => openSection(section)}
            className={cn(
              "relative flex h-8 items-center gap-1.5 rounded-full px-3 text-sm font-medium text-white/80 transition hover:bg-white/15 hover:text-white",
              active === section && "bg-white/20 text-white",
            )}
          >
            <Icon className="size-4" aria-hidden="true" />
            <span className="hidden min-[850px]:inline">{t(key, label)}</span>
            {section === "chat" && unreadTotal > 0 && (
              <span data-slot="unread-dot" className="absolute top-1 right-1.5 size-2 rounded-full bg-red-500" />
            )}
          </button>
        ))}
      </nav>
      <div className="flex-1 self-stretch" {...{ [TITLEBAR_DRAG_REGION]: "" }} />
      <ConnectionIndicator />
      <button
        type="button"
        onClick={() => runFrameAction("toggle-search")}
        className="flex h-8 items-center gap-2 rounded-full bg-white/15 px-3 text-sm text-white/85 transition hover:bg-white/25 min-[1100px]:w-56"
      >
        <Search className="size-4" aria-hidden="true" />
        <span className="hidden min-[1100px]:inline">{t("search_text", "Pesquisar")}</span>
        <kbd className="ml-auto hidden rounded bg-white/15 px-1.5 text-xs min-[1100px]:inline">⌘ K</kbd>
      </button>
      {!isMobile && (
      <Tooltip>
        <TooltipTrigger asChild>
          <Link
            to={`${base}/help`}
            aria-label={t("help_text", "Ajuda")}
            data-slot="top-bar-help"
            className="flex h-8 items-center gap-1.5 rounded-full px-3 text-sm text-white/85 transition hover:bg-white/15 hover:text-white"
          >
            <LifeBuoy className="size-4" aria-hidden="true" />
            <span className="hidden min-[1100px]:inline">{t("support_text", "Suporte")}</span>
          </Link>
        </TooltipTrigger>
        <TooltipContent>{t("support_text", "Suporte")}</TooltipContent>
      </Tooltip>
      )}
      <NotificationBlockedIndicator className="relative flex size-8 items-center justify-center rounded-full text-amber-200 transition hover:bg-white/15 hover:text-white" />
      <InboxBellButton className="relative flex size-8 items-center justify-center rounded-full text-white/85 transition hover:bg-white/15 hover:text-white" />
      {isMobile && <UserCompanyMenu compact />}
    </header>
  );
}
