import { CalendarClock, RotateCw } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Outlet, useLocation, useNavigate, useParams } from "react-router";
import { ApiError } from "../../core/api";
import { WorkspaceTabs } from "../../core/components/WorkspaceTabs";
import { useIsMobile } from "../../core/sidebar";
import { Button } from "../../core/ui/button";
import { OriginCompanyBadge } from "../common/OriginCompanyBadge";
import { useChatContext } from "../chat-context";
import { useChatLoader, useCurrentChatEvents } from "../useChatWS";
import { ChatSearchBox } from "../search/ChatSearchBox";
import { NotificationPermissionBell } from "../search/NotificationPermissionBell";
import { ChatTitleName } from "../settings/ChatTitleName";
import { ChatHeaderActions } from "./ChatHeaderActions";
import { ChatHeaderSlots, type ChatHeaderSlotsValue, type OpenProfilePanel } from "../common/chat-header-slots";
import { ChatIcon } from "../common/ChatIcon";
import { chatTabOf, chatTabPath, isSearchPath, type ChatTab } from "../common/chat-paths";
import { chatNavigation } from "./nav-memory";

/** The frame of every chat route: the chat's header and tabs above the route's own page. */
export default function ChatPage() {
  const { t } = useTranslation();
  const { enterprise_id: companyUuid = "", chat_id: chatId } = useParams();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const isMobile = useIsMobile();
  const { chats, currentChat } = useChatContext();
  const memory = chatNavigation();
  const loader = useChatLoader(chatId, { forgetLastChat: memory?.clearLastChatId });
  useCurrentChatEvents();

  const [tabsExtraEl, setTabsExtraEl] = useState<HTMLElement | null>(null);
  const [actionsEl, setActionsEl] = useState<HTMLElement | null>(null);
  const [openProfilePanel, setOpenProfilePanelState] = useState<OpenProfilePanel>(null);
  // Stable: the timeline sets the opener from an effect that depends on it, and a
  // new setter per opener would loop, starving the route change to the next chat.
  const setOpenProfilePanel = useCallback((open: OpenProfilePanel) => setOpenProfilePanelState(() => open), []);
  const slots = useMemo<ChatHeaderSlotsValue>(
    () => ({ tabsExtraEl, actionsEl, openProfilePanel, setOpenProfilePanel }),
    [tabsExtraEl, actionsEl, openProfilePanel, setOpenProfilePanel],
  );

  useEffect(() => {
    if (chatId && companyUuid) memory?.setLastChatId(companyUuid, chatId);
  }, [chatId, companyUuid, memory]);

  // Once, on the bare chat address: back to the open or the remembered chat.
  const reopened = useRef(false);
  useEffect(() => {
    if (reopened.current) return;
    reopened.current = true;
    if (chatId || !pathname.endsWith("/chat")) return;
    const target = currentChat?.id ?? memory?.getLastChatId(companyUuid);
    if (target) navigate(`/c/${companyUuid}/chat/${encodeURIComponent(String(target))}/messages`, { replace: true });
  }, [chatId, pathname, currentChat?.id, memory, companyUuid, navigate]);

  const search = isSearchPath(pathname);
  const scheduledOnly = !chatId && pathname.endsWith("/chat/scheduled");
  const chat = chatId ? (currentChat && String(currentChat.id) === chatId ? currentChat : chats[chatId]) : undefined;

  if (isMobile && !chatId && !scheduledOnly) return null;

  const failed = loader.isError && !(loader.error instanceof ApiError && (loader.error.status === 403 || loader.error.status === 404));
  const activeTab = chatTabOf(pathname);
  const tabs: { key: ChatTab; label: string }[] = [
    { key: "messages", label: t("chat_page.tabs.messages", "Mensagens") },
    { key: "files", label: t("chat_page.tabs.files", "Arquivos") },
    { key: "scheduled", label: t("chat_page.tabs.scheduled", "Agendadas") },
  ];
  const showTabs = (!search && !!chatId) || scheduledOnly;
  const external = chat && (chat.is_external || chat.origin_enterprise);

  return (
    <ChatHeaderSlots.Provider value={slots}>
      <div data-slot="chat-page" className="flex min-h-0 flex-1 flex-col">
        <header data-slot="page-header" className="flex min-h-14 items-center justify-between gap-4 px-4 pt-4 lg:px-6">
          <h1 className="flex min-w-0 items-center gap-2 truncate font-display text-xl font-semibold tracking-[-0.01em] text-foreground">
            {search ? null : chat ? (
              <>
                <ChatIcon chat={chat} status={chats[String(chat.id)]?.status ?? chat.status} className="size-6" />
                {currentChat && String(currentChat.id) === String(chat.id) ? (
                  <ChatTitleName chat={currentChat} onOpenProfile={openProfilePanel} />
                ) : openProfilePanel ? (
                  <button type="button" onClick={openProfilePanel} className="truncate hover:underline">
                    {chat.name}
                  </button>
                ) : (
                  <span className="truncate">{chat.name}</span>
                )}
                {external && <OriginCompanyBadge company={chat.origin_enterprise ?? null} />}
              </>
            ) : scheduledOnly ? (
              <>
                <CalendarClock className="size-5" aria-hidden="true" />
                {t("chat_page.tabs.scheduled", "Agendadas")}
              </>
            ) : (
              t("chat_text", "Conversas")
            )}
          </h1>
          <div className="flex shrink-0 items-center gap-2">
            {!search && <ChatSearchBox />}
            {!search && <NotificationPermissionBell />}
            {chatId && currentChat && String(currentChat.id) === chatId && !search && <ChatHeaderActions chat={currentChat} />}
          </div>
        </header>
        {showTabs && (
          <div data-slot="content-tabs-bar" className="flex items-center justify-between gap-3 px-4 pb-2 lg:px-6">
            <div className="flex min-w-0 items-center gap-3">
              {chatId && (
                <WorkspaceTabs
                  ariaLabel={t("chat_page.tabs.label", "Abas da conversa")}
                  items={tabs}
                  activeKey={activeTab}
                  onSelect={(key) => navigate(chatTabPath(companyUuid, chatId, key as ChatTab))}
                />
              )}
              <div ref={setTabsExtraEl} data-slot="chat-tabs-extra" />
            </div>
            <div ref={setActionsEl} data-slot="chat-tab-actions" />
          </div>
        )}
        <div data-slot="chat-page-content" className="flex min-h-0 flex-1 flex-col bg-[#f9f8f8]">
          {failed ? (
            <div data-slot="chat-load-failed" className="flex flex-1 flex-col items-center justify-center gap-3 p-8 text-center text-sm text-muted-foreground">
              <p>{t("chat_page.load_failed", "Não foi possível carregar a conversa.")}</p>
              <Button variant="outline" onClick={() => void loader.refetch()} disabled={loader.isFetching}>
                <RotateCw className="size-4" aria-hidden="true" />
                {t("chat_page.messages.retry", "Tentar novamente")}
              </Button>
            </div>
          ) : (
            <Outlet />
          )}
        </div>
      </div>
    </ChatHeaderSlots.Provider>
  );
}
