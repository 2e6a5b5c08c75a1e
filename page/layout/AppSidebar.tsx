import { Suspense, useRef } from "react";
import { Link, useLocation, useNavigate } from "react-router";
import { useTranslation } from "react-i18next";
import { CalendarDays, CheckSquare, Home, LifeBuoy, LogOut, MessageCircle, NotebookPen, type LucideIcon } from "lucide-react";
import { settings } from "../core/config";
import { useAuth } from "../auth";
import { ChatSidebarList, useChatContext, useChats } from "../chat";
import { useEnterpriseContext } from "../companies";
import { Sidebar, SidebarContent, SidebarFooter, SidebarHeader, SidebarTrigger, useSidebar } from "../core/sidebar";
import { isDesktop, UpdatePill } from "../desktop-bridge";
import { fullLogoUrl } from "../core/ui/brand";
import { cn } from "../core/ui/cn";
import { EnvironmentsEntry } from "./EnvironmentsEntry";
import { MoreOptions } from "./MoreOptions";
import { SidebarPendingWork } from "./pending-work/SidebarPendingWork";
import { SidebarSectionContent } from "./sidebar-slots";
import { SECTIONS, sidebarSectionOf, type SidebarSection } from "./sections";
import { useOpenSection } from "./use-section-target";
import { useScrollEdges, useScrollRestore } from "./use-scroll-restore";
import { UserCompanyMenu } from "./switcher/UserCompanyMenu";

const SECTION_LABELS: Record<SidebarSection, { icon: LucideIcon; key: string; label: string }> = {
  home: { icon: Home, key: "home_button", label: "Home" },
  tasks: { icon: CheckSquare, key: "my_tasks_text", label: "Minhas tarefas" },
  calendar: { icon: CalendarDays, key: "sidebar.nav_main.calendar", label: "Calendário" },
  notes: { icon: NotebookPen, key: "my_notes", label: "Minhas notas" },
  chat: { icon: MessageCircle, key: "chat_text", label: "Conversas" },
};

/** On phones the sections live in the sidebar: a row of round buttons, the active one with its label. */
function SidebarSegments({ active }: { active: SidebarSection }) {
  const { t } = useTranslation();
  const { unreadTotal } = useChatContext();
  const openSection = useOpenSection();
  return (
    <div data-slot="sidebar-segments" className="sticky top-0 z-10 flex gap-1 bg-sidebar p-2">
      {SECTIONS.map((section) => {
        const { icon: Icon, key, label } = SECTION_LABELS[section];
        return (
          <button
            key={section}
            type="button"
            aria-label={t(key, label)}
            aria-current={active === section ? "page" : undefined}
            onClick={() => openSection(section)}
            className={cn(
              "relative flex h-9 min-w-9 items-center justify-center gap-1.5 rounded-full px-2 text-sm text-muted-foreground",
              active === section && "flex-1 bg-accent font-medium text-foreground",
            )}
          >
            <Icon className="size-4 shrink-0" aria-hidden="true" />
            {active === section && <span className="truncate">{t(key, label)}</span>}
            {section === "chat" && unreadTotal > 0 && <span className="absolute top-1 right-1 size-2 rounded-full bg-red-500" />}
          </button>
        );
      })}
    </div>
  );
}

/** The account menu, with a one-click sign-out beside it while the sidebar is expanded. */
function SidebarAccount() {
  const { t } = useTranslation();
  const { logoutContext } = useAuth();
  const { state, isMobile } = useSidebar();
  return (
    <div data-slot="sidebar-company" className="flex min-w-0 items-center gap-1">
      <div className="min-w-0 flex-1">
        <UserCompanyMenu />
      </div>
      {state === "expanded" && !isMobile && (
        <button
          type="button"
          onClick={() => logoutContext()}
          aria-label={t("logut_account", "Sair")}
          title={t("logut_account", "Sair")}
          className="flex size-8 shrink-0 items-center justify-center rounded-md text-muted-foreground transition hover:bg-accent hover:text-foreground"
        >
          <LogOut className="size-4" aria-hidden="true" />
        </button>
      )}
    </div>
  );
}

/** The chat list of the chat section; the chat of the address is the active row. */
function SidebarChats({ companyUuid, collapsed }: { companyUuid: string; collapsed: boolean }) {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const activeId = /\/chat\/([^/]+)\/(messages|files|scheduled|search)/.exec(pathname)?.[1] ?? null;
  return (
    <div className="px-2">
      <ChatSidebarList
        embedded
        collapsed={collapsed}
        activeId={activeId === null ? null : decodeURIComponent(activeId)}
        onSelect={(chatId) => navigate(`/c/${companyUuid}/chat/${encodeURIComponent(chatId)}/messages`)}
      />
    </div>
  );
}

/** The sidebar of the company frame: the section's content, the company's other pages and the account. */
export function AppSidebar({ onHoverChange }: { onHoverChange?: (hovering: boolean) => void }) {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const { isMobile, state } = useSidebar();
  const { pathname } = useLocation();
  const section = sidebarSectionOf(pathname);
  const { key, label } = SECTION_LABELS[section];
  const content = useRef<HTMLDivElement>(null);
  useScrollRestore(enterprise ? `sidebar:${section}:${enterprise.uuid}` : null, content);
  const edges = useScrollEdges(content);
  // The chat list stays current on every company screen: the unread badge and alerts read it.
  useChats();
  return (
    <Sidebar
      variant="inset"
      collapsible="icon"
      className="top-[50px]"
      data-section={section}
      onMouseEnter={() => onHoverChange?.(true)}
      onMouseLeave={() => onHoverChange?.(false)}
    >
      {isMobile && (
        <SidebarHeader className="flex-row items-center justify-between">
          <Link to={enterprise ? `/c/${enterprise.uuid}` : "/"}>
            <img src={fullLogoUrl} alt="Vorn" className="h-6" />
          </Link>
          <span className="flex items-center gap-1">
            <a
              href={settings.helpCenterUrl}
              target="_blank"
              rel="noopener noreferrer"
              aria-label={t("help_text", "Ajuda")}
              title={t("help_text", "Ajuda")}
              data-slot="sidebar-help-centre"
              className="flex h-8 items-center gap-1.5 rounded-full px-2 text-sm text-foreground hover:bg-muted"
            >
              <LifeBuoy className="size-4" aria-hidden="true" />
              {t("support_text", "Suporte")}
            </a>
            <SidebarTrigger className="text-foreground" />
          </span>
        </SidebarHeader>
      )}
      <SidebarContent
        ref={content}
        data-above={edges.above || undefined}
        data-below={edges.below || undefined}
        className={cn(
          edges.above && "shadow-[inset_0_10px_8px_-8px_rgb(0_0_0/0.12)]",
          edges.below && "shadow-[inset_0_-10px_8px_-8px_rgb(0_0_0/0.12)]",
          edges.above && edges.below && "shadow-[inset_0_10px_8px_-8px_rgb(0_0_0/0.12),inset_0_-10px_8px_-8px_rgb(0_0_0/0.12)]",
        )}
      >
        {isMobile && <SidebarSegments active={section} />}
        {/* the notes section draws its own header, with its "+" */}
        {!(section === "notes" && enterprise) && (
          <p data-slot="sidebar-section-title" className="px-3 pt-2 text-xs font-semibold tracking-wide text-muted-foreground uppercase group-data-[collapsible=icon]:hidden">
            {t(key, label)}
          </p>
        )}
        {section === "home" && enterprise && <EnvironmentsEntry />}
        {section === "home" && enterprise && <MoreOptions companyUuid={enterprise.uuid} />}
        {(section === "tasks" || section === "calendar" || section === "notes") && enterprise && <SidebarSectionContent section={section} />}
        {section === "chat" && enterprise && <SidebarChats companyUuid={enterprise.uuid} collapsed={state === "collapsed" && !isMobile} />}
        <SidebarPendingWork expanded={section === "home" && state === "expanded"} />
      </SidebarContent>
      <SidebarFooter>
        {isDesktop() && (
          <Suspense fallback={null}>
            <UpdatePill />
          </Suspense>
        )}
        <SidebarAccount />
      </SidebarFooter>
    </Sidebar>
  );
}
