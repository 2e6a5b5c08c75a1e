// The top of task details: the toolbar (part "toolbar") and, in the main
// column, the title with the tab strip (part "body").
import { useEffect } from "react";
import { useSearchParams } from "react-router";
import { ArrowLeft, ChevronDown, ChevronUp, PanelRightClose, PanelRightOpen, X } from "lucide-react";
import { WorkspaceTabs } from "../../core/components";
import { useIsMobile } from "../../core/sidebar";
import { i18n } from "../../core/translations/translations";
import { Button } from "../../core/ui";
import type { Card, CardDetails } from "../card-record";
import { DEFAULT_TAB, useTaskDetails } from "../task-context/task-details-context";
import { useTaskTabEntries, type TaskTabEntry } from "./task-tabs";
import { TaskTitle } from "./task-title";
import { ToolbarMenus } from "./ToolbarMenus";
import { ToolbarButton, useTitleCanEdit } from "./toolbar-button";
import { useOpenCard } from "../task-context/open-card";

const t = (key: string, fallback: string) => i18n.t(key, fallback);

interface ParentLink {
  uuid: string | null;
  title: string | null;
}

/** The card one step up: the one below in the stack, else the card's own parent. */
export function parentOf(details: CardDetails | undefined, stack: string[], titles: Record<string, string>): ParentLink | null {
  const card = details?.card;
  if (stack.length > 1) {
    const uuid = stack[stack.length - 2]!;
    return { uuid, title: titles[uuid] ?? (uuid === card?.uuid ? (card?.title ?? null) : null) ?? t("untitled", "(Sem título)") };
  }
  if (!card?.parent_card_id) return null;
  const own = (card as { parent_card?: { uuid?: string; title?: string } }).parent_card;
  if (own?.uuid) return { uuid: own.uuid, title: own.title ?? null };
  const crumb = details?.breadcrumb?.find((b) => String(b.id) === String(card.parent_card_id));
  return crumb?.uuid ? { uuid: crumb.uuid, title: crumb.title ?? null } : null;
}

/** Flips the properties panel. */
export function PanelToggle() {
  const { isPanelOpen, setIsPanelOpen } = useTaskDetails();
  return (
    <ToolbarButton label={isPanelOpen ? t("hide_panel", "Ocultar painel") : t("show_panel", "Mostrar painel")} onClick={() => setIsPanelOpen(!isPanelOpen)}>
      {isPanelOpen ? <PanelRightClose className="size-4" /> : <PanelRightOpen className="size-4" />}
    </ToolbarButton>
  );
}

function Toolbar() {
  const { stack, titles, openTask, popTask, goToAdjacentTask, hasPrevTask, hasNextTask, closeTask } = useTaskDetails();
  const { details, loading } = useOpenCard();
  const mobile = useIsMobile();
  const parent = parentOf(details, stack, titles);
  return (
    <div data-slot="task-details-toolbar" className="flex items-center gap-1 border-b px-3 py-2">
      {parent ? (
        <Button
          type="button"
          variant="ghost"
          size="sm"
          className="max-w-[200px] gap-1 rounded-full"
          onClick={() => (parent.uuid ? openTask(parent.uuid, parent.title ?? undefined, undefined, false, { replaceStack: true }) : popTask())}
        >
          <ArrowLeft className="size-4 shrink-0" />
          <span className="max-w-[160px] truncate">{parent.title || t("back_text", "Voltar")}</span>
        </Button>
      ) : (
        <>
          <ToolbarButton label={t("previous_card", "Tarefa anterior")} disabled={!hasPrevTask} onClick={() => goToAdjacentTask(-1)}>
            <ChevronUp className="size-4" />
          </ToolbarButton>
          <ToolbarButton label={t("next_text", "Avançar")} disabled={!hasNextTask} onClick={() => goToAdjacentTask(1)}>
            <ChevronDown className="size-4" />
          </ToolbarButton>
        </>
      )}
      {loading && <div aria-hidden className="h-4 w-24 animate-pulse rounded bg-muted" />}
      <div className="ml-auto flex items-center gap-1">
        <ToolbarMenus />
        {mobile && <PanelToggle />}
        <ToolbarButton label={t("close_text", "Fechar")} onClick={closeTask}>
          <X className="size-4" />
        </ToolbarButton>
      </div>
    </div>
  );
}

function Body() {
  const { cardUuid, isOpen, setTitles, showTab } = useTaskDetails();
  const { card, details, loading } = useOpenCard();
  const canEdit = useTitleCanEdit(card);
  const mobile = useIsMobile();
  const [params] = useSearchParams();
  const tab = params.get("tab") ?? DEFAULT_TAB;

  // The open card's title, and its ancestors', name them in the back button of a card opened over it.
  const openTitle = card?.title ?? null;
  const crumbs = details?.breadcrumb;
  useEffect(() => {
    if (!isOpen || !cardUuid) return;
    const named: Record<string, string> = {};
    if (openTitle) named[cardUuid] = openTitle;
    for (const crumb of (crumbs ?? []).slice(1)) if (crumb.uuid && crumb.title) named[crumb.uuid] = crumb.title;
    setTitles((now) => (Object.entries(named).every(([uuid, title]) => now[uuid] === title) ? now : { ...now, ...named }));
  }, [isOpen, cardUuid, openTitle, crumbs, setTitles]);

  const tabs = useTaskTabEntries(card, details);
  // A tab the card turns out not to have (its environment lost its WhatsApp number) gives way to the overview.
  const activeShown = tabs.find((x) => x.entry.slug === tab)?.shown;
  useEffect(() => {
    if (activeShown !== false || loading) return;
    showTab(null);
  }, [activeShown, loading, showTab]);

  return (
    <div data-slot="task-details-body-header" className="flex flex-col gap-3">
      {cardUuid && <TaskTitle card={card} cardUuid={cardUuid} loading={loading} canEdit={canEdit} />}
      <div className="flex items-center gap-2">
        <WorkspaceTabs
          items={tabs.filter((x) => x.shown).map(({ entry }) => ({ key: entry.slug, label: t(entry.label[0], entry.label[1]), badge: tabCount(entry, card) }))}
          onHover={(key) => tabs.find((x) => x.entry.slug === key)?.onHover?.()}
          activeKey={tab}
          onSelect={showTab}
          ariaLabel={t("task_tabs", "Abas da tarefa")}
          className="min-w-0 flex-1"
        />
        {!mobile && <PanelToggle />}
      </div>
    </div>
  );
}

function tabCount(entry: TaskTabEntry, card: Card | undefined): number | undefined {
  const count = card && entry.count ? entry.count(card) : undefined;
  return count !== undefined && count > 0 ? count : undefined;
}

export function TaskDetailsHeader({ part = "all" }: { part?: "toolbar" | "body" | "all" }) {
  return (
    <>
      {part !== "body" && <Toolbar />}
      {part !== "toolbar" && <Body />}
    </>
  );
}
