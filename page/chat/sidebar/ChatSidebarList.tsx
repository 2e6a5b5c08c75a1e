import {
  closestCenter,
  DndContext,
  DragOverlay,
  MeasuringStrategy,
  PointerSensor,
  pointerWithin,
  useDroppable,
  useSensor,
  useSensors,
  type DragEndEvent,
  type DragOverEvent,
  type CollisionDetection,
  type DragStartEvent,
  type Modifier,
} from "@dnd-kit/core";
import { SortableContext, useSortable, verticalListSortingStrategy } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { useQueryClient } from "@tanstack/react-query";
import { CalendarClock, ChevronDown, FolderSearch, MessageCircle, Plus, X } from "lucide-react";
import { useMemo, useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { useLocation, useNavigate } from "react-router";
import { useEnterpriseContext } from "../../companies";
import { cn } from "../../core/ui/cn";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui/dropdown-menu";
import { Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui/tooltip";
import type { ChatSummary } from "../api/chat-records";
import { useChatContext } from "../chat-context";
import { ChatIcon } from "../common/ChatIcon";
import { prefetchChatMessages } from "../messages/useChatMessages";
import { useChats, useHideChat, useSaveSectionOrder, useToggleChatFavorite } from "../messages/chat-list-query";
import { lazyPart } from "../../core/boot/lazy-named";
import type { DirectoryVariant } from "../directories/directory-items";
import type { SidebarDialog } from "../directories/SidebarDialogs";
import { arrangeOver, dropOutcome, SECTION_IDS, sectionsOf, unreadBadge, type Arrangement, type SectionId } from "../messages/sidebar-order";

export interface ChatSidebarListProps {
  /** The route's chat id. */
  activeId?: string | null;
  onSelect: (chatId: string) => void;
  /** Drawn inside the company sidebar. */
  embedded?: boolean;
  /** The sidebar is collapsed to icons. */
  collapsed?: boolean;
}

const DROP_ZONE = "chat-favorites-drop-zone";
const DROP_ANIMATION = { duration: 150, easing: "ease-out" };
const onlyVertical: Modifier = ({ transform }) => ({ ...transform, x: 0 });
// The favourites zone appears once a drag starts: it is measured all along and taken when the pointer is on it.
const MEASURING = { droppable: { strategy: MeasuringStrategy.Always } };
const collision: CollisionDetection = (args) => {
  const onZone = pointerWithin(args).filter((hit) => hit.id === DROP_ZONE);
  return onZone.length > 0 ? onZone : closestCenter({ ...args, droppableContainers: args.droppableContainers.filter((entry) => entry.id !== DROP_ZONE) });
};

const SECTION_LABELS: Record<SectionId, [string, string]> = {
  favorites: ["chat_page.sidebar.sections.favorites", "Favoritos"],
  directs: ["chat_page.sidebar.sections.directs", "Conversas diretas"],
  environments: ["chat_page.sidebar.sections.environments", "Ambientes"],
  channel: ["chat_page.sidebar.sections.channel", "Canais"],
  connections: ["chat_page.sidebar.sections.connections", "Conexões externas"],
};

// The dialogs load when one first opens.
const SidebarDialogs = lazyPart(() => import("../directories/SidebarDialogs"), "SidebarDialogs");

/** The hidden chats a section's "add" link offers to bring back. */
const ADD_LINKS: Partial<Record<SectionId, { key: string; label: string; directory: DirectoryVariant }>> = {
  directs: { key: "chat_page.sidebar.add.people", label: "Adicionar pessoa", directory: "people" },
  environments: { key: "chat_page.sidebar.add.environment", label: "Adicionar ambiente", directory: "environments" },
  channel: { key: "chat_page.sidebar.add.channel", label: "Adicionar canal", directory: "channels" },
  connections: { key: "chat_page.sidebar.add.connection", label: "Adicionar conexão externa", directory: "connections" },
};

function TypingDots() {
  return (
    <span data-slot="typing-dots" aria-label="digitando" className="flex items-center gap-0.5">
      {[0, 150, 300].map((delay) => (
        <span key={delay} className="size-1.5 animate-bounce rounded-full bg-muted-foreground" style={{ animationDelay: `${delay}ms` }} />
      ))}
    </span>
  );
}

interface RowProps {
  chat: ChatSummary;
  section: SectionId;
  active: boolean;
  typing: boolean;
  onOpen: () => void;
  onPrefetch: () => void;
  onHide: () => void;
}

function ChatRow({ chat, section, active, typing, onOpen, onPrefetch, onHide }: RowProps) {
  const { t } = useTranslation();
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({ id: chat.id, data: { section } });
  const badge = unreadBadge(chat.unread_messages, false, active);
  const onKey = (event: KeyboardEvent) => {
    if (event.target !== event.currentTarget || (event.key !== "Enter" && event.key !== " ")) return;
    event.preventDefault();
    onOpen();
  };
  return (
    <div
      ref={setNodeRef}
      {...attributes}
      {...listeners}
      role="link"
      aria-current={active ? "page" : undefined}
      data-slot="chat-row"
      data-chat-id={chat.id}
      onClick={onOpen}
      onKeyDown={onKey}
      onMouseEnter={onPrefetch}
      style={{ transform: CSS.Translate.toString(transform), transition, opacity: isDragging ? 0 : undefined }}
      className={cn(
        "group/row flex h-8 cursor-pointer items-center gap-2 rounded-md px-2 text-sm outline-none select-none hover:bg-sidebar-accent focus-visible:ring-2 focus-visible:ring-ring",
        active && "bg-sidebar-accent font-medium",
      )}
    >
      <ChatIcon chat={chat} />
      <span className={cn("min-w-0 flex-1 truncate", (chat.unread_messages ?? 0) > 0 && "font-semibold")}>
        {chat.kind === "direct" && typing ? <TypingDots /> : chat.name}
      </span>
      <button
        type="button"
        aria-label={t("chat_page.sidebar.remove_chat", "Remover conversa")}
        title={t("chat_page.sidebar.remove_chat", "Remover conversa")}
        onPointerDown={(event) => event.stopPropagation()}
        onClick={(event) => {
          event.stopPropagation();
          onHide();
        }}
        className={cn("hidden size-5 items-center justify-center rounded text-muted-foreground hover:bg-background group-hover/row:flex", active && "flex")}
      >
        <X className="size-3.5" aria-hidden="true" />
      </button>
      {badge && (
        <span data-slot="unread-badge" className="min-w-5 rounded-full bg-red-500 px-1.5 text-center text-[11px] leading-5 font-semibold text-white">
          {badge}
        </span>
      )}
    </div>
  );
}

function FavoritesDropZone() {
  const { t } = useTranslation();
  const { setNodeRef, isOver } = useDroppable({ id: DROP_ZONE });
  return (
    <div
      ref={setNodeRef}
      data-slot="favorites-drop-zone"
      className={cn("mx-1 mb-2 rounded-md border-2 border-dashed px-3 py-3 text-center text-xs text-muted-foreground", isOver && "border-amber-400 bg-amber-50 text-amber-700")}
    >
      {isOver ? t("chat_page.sidebar.drop_zone.add_over", "Solte para favoritar") : t("chat_page.sidebar.drop_zone.add_idle", "Arraste aqui para favoritar")}
    </div>
  );
}

function ListSkeleton() {
  return (
    <div data-slot="chat-list-skeleton" className="flex flex-col gap-3 px-2">
      {[1, 8, 6].map((rows, group) => (
        <div key={group} className="flex flex-col gap-1.5">
          <div className="h-3 w-20 animate-pulse rounded bg-muted" />
          {Array.from({ length: rows }, (_, index) => (
            <div key={index} className="h-6 animate-pulse rounded bg-muted/70" style={{ width: `${60 + ((index * 37) % 35)}%` }} />
          ))}
        </div>
      ))}
    </div>
  );
}

/** The three entries above the list: conversations, scheduled messages and the directories. */
function ChatNav({ companyUuid, currentChatId, collapsed }: { companyUuid: string; currentChatId: string | null; collapsed: boolean }) {
  const { t } = useTranslation();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const base = `/c/${companyUuid}/chat`;
  const active = pathname.includes("/chat/directories") ? "directories" : pathname.endsWith("/chat/scheduled") ? "scheduled" : "conversations";
  const entries = [
    { id: "conversations", icon: MessageCircle, label: t("chat_page.sidebar.nav.conversations", "Conversas"), to: currentChatId ? `${base}/${currentChatId}/messages` : base },
    { id: "scheduled", icon: CalendarClock, label: t("chat_page.tabs.scheduled", "Agendadas"), to: `${base}/scheduled` },
    { id: "directories", icon: FolderSearch, label: t("chat_page.sidebar.nav.directories", "Diretórios"), to: `${base}/directories/people` },
  ];
  return (
    <div data-slot="chat-nav" className={cn("flex gap-1 px-1 pb-2", collapsed && "flex-col items-center")}>
      {entries.map(({ id, icon: Icon, label, to }) => (
        <Tooltip key={id}>
          <TooltipTrigger asChild>
            <button
              type="button"
              aria-label={label}
              aria-current={active === id ? "page" : undefined}
              onClick={() => navigate(to)}
              className={cn("flex size-8 items-center justify-center rounded-md text-muted-foreground hover:bg-sidebar-accent", active === id && "bg-sidebar-accent text-foreground")}
            >
              <Icon className="size-4" aria-hidden="true" />
            </button>
          </TooltipTrigger>
          <TooltipContent>{label}</TooltipContent>
        </Tooltip>
      ))}
    </div>
  );
}

/** The chats of the current company in the sidebar: sections, ordering and favourites by dragging, unread counts. */
export function ChatSidebarList({ activeId = null, onSelect, collapsed = false }: ChatSidebarListProps) {
  const { t } = useTranslation();
  const queryClient = useQueryClient();
  const { enterprise } = useEnterpriseContext();
  const { chats, typingByChatId, currentChat } = useChatContext();
  const list = useChats();
  const saveOrder = useSaveSectionOrder();
  const toggleFavorite = useToggleChatFavorite();
  const hideChat = useHideChat();
  const [closed, setClosed] = useState<ReadonlySet<SectionId>>(new Set());
  const [dragged, setDragged] = useState<ChatSummary | null>(null);
  const [arrangement, setArrangement] = useState<Arrangement | null>(null);
  const [dialog, setDialog] = useState<SidebarDialog>(null);
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 8 } }));

  const sections = useMemo(() => sectionsOf(chats, list.data?.data.chats_style), [chats, list.data?.data.chats_style]);
  const companyUuid = enterprise?.uuid ?? "";
  const prefetch = (chatId: string) => void prefetchChatMessages(queryClient, chatId);
  const directory = (variant: DirectoryVariant) => setDialog({ kind: "hidden", variant });
  const dialogs = dialog && <SidebarDialogs dialog={dialog} onClose={() => setDialog(null)} onOpenChat={onSelect} />;
  const total = Object.keys(chats).length;

  const nav = <ChatNav companyUuid={companyUuid} currentChatId={currentChat ? String(currentChat.id) : null} collapsed={collapsed} />;
  if (total === 0 && list.isPending) return <div data-slot="chat-sidebar-list">{nav}<ListSkeleton /></div>;
  if (total === 0) {
    return (
      <div data-slot="chat-sidebar-list">
        {nav}
        {!collapsed && (
          <div className="flex flex-col items-center gap-2 px-3 py-6 text-center text-sm text-muted-foreground">
            <p>{t("chat_page.sidebar.empty", "Nenhuma conversa encontrada")}</p>
            <DropdownMenu>
              <DropdownMenuTrigger className="rounded-md border px-3 py-1.5 text-foreground hover:bg-sidebar-accent">{t("chat_page.sidebar.create_chat", "Criar conversa")}</DropdownMenuTrigger>
              <DropdownMenuContent>
                <DropdownMenuItem onSelect={() => directory("people")}>{t("chat_page.sidebar.add.people", "Adicionar pessoa")}</DropdownMenuItem>
                <DropdownMenuItem onSelect={() => setDialog({ kind: "channels" })}>{t("chat_page.sidebar.create_channel", "Criar canal")}</DropdownMenuItem>
                <DropdownMenuItem onSelect={() => directory("environments")}>{t("chat_page.sidebar.add.environment", "Adicionar ambiente")}</DropdownMenuItem>
                <DropdownMenuItem onSelect={() => directory("connections")}>{t("chat_page.sidebar.add.connection", "Adicionar conexão externa")}</DropdownMenuItem>
              </DropdownMenuContent>
            </DropdownMenu>
          </div>
        )}
        {dialogs}
      </div>
    );
  }

  if (collapsed) {
    return (
      <div data-slot="chat-sidebar-list" data-collapsed="" className="flex flex-col items-center gap-1">
        {nav}
        {SECTION_IDS.flatMap((section) => sections[section]).map((chat) => {
          const active = chat.id === activeId;
          const badge = unreadBadge(chat.unread_messages, true, active);
          return (
            <Tooltip key={chat.id}>
              <TooltipTrigger asChild>
                <button
                  type="button"
                  data-slot="chat-row"
                  data-chat-id={chat.id}
                  aria-label={chat.name}
                  aria-current={active ? "page" : undefined}
                  onClick={() => onSelect(chat.id)}
                  onMouseEnter={() => prefetch(chat.id)}
                  className={cn("relative flex size-8 items-center justify-center rounded-full hover:bg-sidebar-accent", active && "bg-sidebar-accent")}
                >
                  <ChatIcon chat={chat} />
                  {badge && (
                    <span data-slot="unread-badge" className="absolute -top-1 -right-1 min-w-4 rounded-full bg-red-500 px-1 text-center text-[10px] leading-4 font-semibold text-white">
                      {badge}
                    </span>
                  )}
                </button>
              </TooltipTrigger>
              <TooltipContent side="right">{chat.name}</TooltipContent>
            </Tooltip>
          );
        })}
      </div>
    );
  }

  const shown: Record<SectionId, ChatSummary[]> = arrangement
    ? (Object.fromEntries(SECTION_IDS.map((id) => [id, arrangement[id].flatMap((chatId) => chats[chatId] ?? [])])) as Record<SectionId, ChatSummary[]>)
    : sections;
  const noFavorite = SECTION_IDS.every((id) => sections[id].every((chat) => !chat.is_favorite));

  const endDrag = () => {
    setDragged(null);
    setArrangement(null);
  };
  const onDragStart = ({ active }: DragStartEvent) => {
    const chat = chats[String(active.id)];
    if (!chat) return;
    setDragged(chat);
    setArrangement(Object.fromEntries(SECTION_IDS.map((id) => [id, sections[id].map((c) => c.id)])) as Arrangement);
  };
  const onDragOver = ({ active, over }: DragOverEvent) => {
    if (!dragged || !over || over.id === DROP_ZONE) return;
    const section = (over.data.current as { section?: SectionId } | undefined)?.section;
    if (!section) return;
    const from = active.rect.current.translated;
    const centre = (box: { top: number; height: number }) => box.top + box.height / 2;
    const before = !from || !over.rect ? true : centre(from) < centre(over.rect);
    setArrangement((current) => (current ? arrangeOver(current, dragged, { section, rowId: String(over.id), before }) : current));
  };
  const onDragEnd = ({ over }: DragEndEvent) => {
    const chat = dragged;
    const current = arrangement;
    endDrag();
    if (!chat || !current || !over) return;
    if (over.id === DROP_ZONE) {
      if (!chat.is_favorite) void toggleFavorite(chat.id, true);
      saveOrder("favorites", [chat.id]);
      return;
    }
    const outcome = dropOutcome(current, chat, String(over.id));
    if (!outcome) return;
    if (outcome.favorite !== undefined) void toggleFavorite(chat.id, outcome.favorite);
    saveOrder(outcome.section, outcome.ids);
  };

  const toggleSection = (id: SectionId) =>
    setClosed((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  return (
    <div data-slot="chat-sidebar-list">
      {nav}
      <DndContext sensors={sensors} collisionDetection={collision} measuring={MEASURING} modifiers={[onlyVertical]} onDragStart={onDragStart} onDragOver={onDragOver} onDragEnd={onDragEnd} onDragCancel={endDrag}>
        {dragged && !dragged.is_favorite && noFavorite && <FavoritesDropZone />}
        {SECTION_IDS.map((section) => {
          const rows = shown[section];
          if (rows.length === 0 && section !== "channel") return null;
          const [key, label] = SECTION_LABELS[section];
          const add = ADD_LINKS[section];
          const open = !closed.has(section);
          return (
            <section key={section} data-section={section} aria-label={t(key, label)} className="mb-2">
              <div className="flex items-center gap-1 px-1">
                <button type="button" onClick={() => toggleSection(section)} aria-expanded={open} className="flex min-w-0 flex-1 items-center gap-1 py-1 text-xs font-semibold text-muted-foreground">
                  <ChevronDown className={cn("size-3 transition-transform", !open && "-rotate-90")} aria-hidden="true" />
                  <span className="truncate">{t(key, label)}</span>
                </button>
                {section === "channel" && (
                  <button
                    type="button"
                    aria-label={t("chat_page.sidebar.create_channel", "Criar canal")}
                    title={t("chat_page.sidebar.create_channel", "Criar canal")}
                    onClick={() => setDialog({ kind: "create-channel" })}
                    className="flex size-5 items-center justify-center rounded text-muted-foreground hover:bg-sidebar-accent"
                  >
                    <Plus className="size-3.5" aria-hidden="true" />
                  </button>
                )}
              </div>
              {open && (
                <SortableContext id={section} items={rows.map((chat) => chat.id)} strategy={verticalListSortingStrategy}>
                  {rows.map((chat) => (
                    <ChatRow
                      key={chat.id}
                      chat={chat}
                      section={section}
                      active={chat.id === activeId}
                      typing={(typingByChatId[chat.id]?.length ?? 0) > 0}
                      onOpen={() => onSelect(chat.id)}
                      onPrefetch={() => prefetch(chat.id)}
                      onHide={() => void hideChat(chat.id)}
                    />
                  ))}
                  {section === "channel" && rows.length === 0 && (
                    <button type="button" onClick={() => setDialog({ kind: "create-channel" })} className="flex h-8 w-full items-center gap-2 rounded-md px-2 text-sm text-muted-foreground hover:bg-sidebar-accent">
                      <Plus className="size-4" aria-hidden="true" />
                      {t("chat_page.sidebar.create_channel", "Criar canal")}
                    </button>
                  )}
                </SortableContext>
              )}
              {open && add && (
                <button type="button" onClick={() => directory(add.directory)} className="px-2 py-0.5 text-xs text-muted-foreground hover:text-foreground hover:underline">
                  {t(add.key, add.label)}
                </button>
              )}
            </section>
          );
        })}
        <DragOverlay dropAnimation={DROP_ANIMATION}>
          {dragged && (
            <div className="flex h-8 items-center gap-2 rounded-md bg-background px-2 text-sm shadow-lg">
              <ChatIcon chat={dragged} />
              <span className="truncate">{dragged.name}</span>
            </div>
          )}
        </DragOverlay>
      </DndContext>
      {dialogs}
    </div>
  );
}
