// What every layout of the details shows for the open card: the toolbar with
// stepping and closing, the title (edited in place), the card's fields and
// the tab strip.
import { useEffect, useRef, useState, type ReactNode } from "react";
import { useSearchParams } from "react-router";
import { ArrowLeft, ChevronDown, ChevronUp, X } from "lucide-react";
import { WorkspaceTabs } from "../../core/components";
import { i18n } from "../../core/translations/translations";
import { Button, Tooltip, TooltipContent, TooltipTrigger, cn } from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { useAuth } from "../../auth";
import { hasRichText, RichTextEditor } from "../../editor";
import type { Card, CardDetails } from "../card-record";
import { cardStore } from "../page-cards";
import { TaskStatusControl } from "../status/TaskStatusControl";
import { DateModalButton } from "../due-dates/DateModalButton";
import { CardResponsiblesField } from "../people/CardResponsiblesField";
import { useCardPermissions } from "../people/use-card-permissions";
import type { Responsable } from "../people/responsible-entries";
import { LabelPicker } from "../labels/LabelPicker";
import type { LabelCardActive } from "../labels/label-records";
import { rememberCardTab } from "./tab-memory";
import { DEFAULT_TAB, useIsTaskDetailsModal, useTaskDetails } from "./task-details-context";

const t = (key: string, fallback: string) => i18n.t(key, fallback);

/** The tabs shown for every card, with their labels. */
const TABS: Array<{ key: string; label: [string, string] }> = [
  { key: "inputs", label: ["overview_text", "Visão geral"] },
  { key: "subtasks", label: ["sub_tasks", "Subtarefas"] },
  { key: "checklists", label: ["checklists_text", "Checklists"] },
  { key: "notes", label: ["notes_user", "Notas"] },
  { key: "attachments", label: ["attachments_text", "Anexos"] },
];

function ToolbarButton({ label, onClick, disabled, children }: { label: string; onClick: () => void; disabled?: boolean; children: ReactNode }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <Button type="button" variant="ghost" size="icon" aria-label={label} disabled={disabled} onClick={onClick} className="size-8 rounded-full">
          {children}
        </Button>
      </TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  );
}

interface ParentLink {
  uuid: string | null;
  title: string | null;
}

/** The card one step up: the one below in the stack, else the card's own parent. */
function parentOf(details: CardDetails | undefined, stack: string[], titles: Record<string, string>): ParentLink | null {
  const card = details?.card;
  if (stack.length > 1) {
    const uuid = stack[stack.length - 2]!;
    return { uuid, title: titles[uuid] ?? null };
  }
  if (!card?.parent_card_id) return null;
  const own = (card as { parent_card?: { uuid?: string; title?: string } }).parent_card;
  if (own?.uuid) return { uuid: own.uuid, title: own.title ?? null };
  const crumb = details?.breadcrumb?.find((b) => String(b.id) === String(card.parent_card_id));
  return crumb?.uuid ? { uuid: crumb.uuid, title: crumb.title ?? null } : null;
}

function Toolbar({ details, loading }: { details: CardDetails | undefined; loading: boolean }) {
  const { stack, titles, openTask, popTask, goToAdjacentTask, hasPrevTask, hasNextTask, closeTask } = useTaskDetails();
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
      <div className="ml-auto">
        <ToolbarButton label={t("close_text", "Fechar")} onClick={closeTask}>
          <X className="size-4" />
        </ToolbarButton>
      </div>
    </div>
  );
}

function TitleEditor({ card, canEdit }: { card: Card; canEdit: boolean }) {
  const { user } = useAuth();
  const [editing, setEditing] = useState(false);
  const [draft, setDraft] = useState(card.title ?? "");
  const area = useRef<HTMLTextAreaElement>(null);

  useEffect(() => {
    if (editing) area.current?.focus();
  }, [editing]);

  const save = () => {
    setEditing(false);
    if (!user) return;
    const title = draft.trim();
    if (title === "") return;
    if (title === (card.title ?? "").trim()) return;
    // shown in every cached copy at once; a refusal puts the old title back there
    cardStore.cardQueue.editCard({ id: card.id ?? null, uuid: card.uuid ?? null }, { title }).catch(() => {
      toast.error(t("error_updating_task", "Erro ao atualizar tarefa"));
    });
  };

  if (editing) {
    return (
      <textarea
        ref={area}
        aria-label={t("task_name", "Nome da tarefa")}
        value={draft}
        rows={1}
        onChange={(e) => setDraft(e.target.value)}
        onKeyDown={(e) => {
          // a title is one line: Enter ends the edit
          if (e.key === "Enter") {
            e.preventDefault();
            e.currentTarget.blur();
          }
        }}
        onBlur={save}
        className="field-sizing-content max-h-[40vh] w-full resize-none rounded-md bg-transparent font-adventure text-2xl leading-tight outline-none focus-visible:ring-2 focus-visible:ring-ring/50"
      />
    );
  }
  const shown = card.title ?? "";
  const empty = shown.trim() === "";
  return (
    <h2
      data-slot="task-details-title"
      className={cn("line-clamp-2 font-adventure text-2xl leading-tight break-words", empty && "text-muted-foreground", canEdit && "cursor-text")}
      onClick={() => {
        if (!canEdit) return;
        setDraft(shown);
        setEditing(true);
      }}
    >
      {empty ? t("type_a_name", "Digite um nome") : shown}
    </h2>
  );
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="grid grid-cols-[8rem_1fr] items-start gap-2 py-1.5 text-sm">
      <span className="text-muted-foreground">{label}</span>
      <div className="min-w-0">{children}</div>
    </div>
  );
}


/** The card's own fields, each changed in place. */
function CardFields({ card, readOnly }: { card: Card; readOnly: boolean }) {
  const isModal = useIsTaskDetailsModal();
  const permissions = useCardPermissions(card);
  const locked = readOnly || !permissions.canEditContent;
  const cardId = typeof card.id === "number" ? card.id : Number(card.id);
  return (
    <div data-slot="task-details-fields" className="rounded-xl border p-3">
      <Field label={t("status_text", "Status")}>
        <TaskStatusControl
          item_id={card.id ?? ""}
          item_uuid={card.uuid ?? null}
          status={card.date_conclusion ?? null}
          statusProgress={card.progress ?? null}
          variant="tag"
          disabled={locked}
        />
      </Field>
      <Field label={t("due_date", "Prazo")}>
        <DateModalButton cardId={card.id ?? ""} date={card.due_date ?? null} parentCardId={typeof card.parent_card_id === "number" ? card.parent_card_id : null} disabled={locked} />
      </Field>
      <Field label={t("responsibles", "Responsáveis")}>
        <CardResponsiblesField card_id={cardId} card_uuid={card.uuid ?? null} listResponsable={(card.responsable ?? []) as unknown as Responsable[]} disabled={locked} isPrivate={permissions.isPrivate} />
      </Field>
      <Field label={t("labels_text", "Etiquetas")}>
        <LabelPicker
          card_id={card.id ?? ""}
          listTagsActive={(card.label_cards_active ?? []) as unknown as LabelCardActive[]}
          environmentId={permissions.originEnvironmentId ?? null}
          disabled={locked}
          modal={isModal}
        />
      </Field>
      <CardDescription card={card} />
    </div>
  );
}

/**
 * The card's description in the editor its description host will use; read
 * only until that host saves edits. The current field first, then the older
 * ones: plain text opens as one paragraph.
 */
function CardDescription({ card }: { card: Card }) {
  const stored = [card.content, card.annotation, card.description].find((value) => hasRichText(value));
  if (typeof stored !== "string") return null;
  return (
    <Field label={t("information_text", "Descrição")}>
      <div data-slot="task-details-description">
        <RichTextEditor key={stored} value={stored} readOnly variant="none" aria-label={t("information_text", "Descrição")} />
      </div>
    </Field>
  );
}

function Placeholder() {
  return (
    <div aria-hidden className="flex flex-col gap-2 p-1">
      {[0, 1, 2, 3, 4].map((i) => (
        <div key={i} className="h-4 animate-pulse rounded bg-muted" style={{ width: `${90 - i * 12}%` }} />
      ))}
    </div>
  );
}

/** The open card in any layout. */
export function TaskDetailsView() {
  const { cardUuid, isOpen, isReadOnly, setTitles } = useTaskDetails();
  const [params, setParams] = useSearchParams();
  const query = cardStore.useCardDataV2(cardUuid, { enabled: isOpen && !!cardUuid });
  const details = query.data && query.data.card.uuid === cardUuid ? query.data : undefined;
  const card = details?.card;
  const tab = params.get("tab") ?? DEFAULT_TAB;
  const loading = !details && query.isFetching;

  // The open card's title names it in the back button of a card opened over it.
  const openTitle = card?.title ?? null;
  useEffect(() => {
    if (!cardUuid || !openTitle) return;
    setTitles((now) => (now[cardUuid] === openTitle ? now : { ...now, [cardUuid]: openTitle }));
  }, [cardUuid, openTitle, setTitles]);

  const chooseTab = (key: string) => {
    if (cardUuid) rememberCardTab(cardUuid, key);
    setParams(
      (now) => {
        const next = new URLSearchParams(now);
        if (key === DEFAULT_TAB) next.delete("tab");
        else next.set("tab", key);
        return next;
      },
      { replace: true },
    );
  };

  return (
    <div data-slot="task-details" data-card-uuid={cardUuid ?? ""} data-card-id={card?.id ?? ""} className="flex h-full min-h-0 flex-col bg-background">
      <Toolbar details={details} loading={loading} />
      {isReadOnly && (
        <div role="status" className="bg-red-600 px-4 py-2 text-sm text-white">
          {t("task_deleted_banner", "Esta tarefa foi excluída.")}
        </div>
      )}
      <div className="min-h-0 flex-1 overflow-y-auto">
        <div className="sticky top-0 z-10 flex flex-col gap-3 bg-background px-5 pt-4 pb-2">
          {card ? (
            <TitleEditor card={card} canEdit={!isReadOnly} />
          ) : loading ? (
            <div aria-hidden className="h-7 w-2/3 animate-pulse rounded bg-muted" />
          ) : (
            <p className="text-sm text-muted-foreground">
              {t("card_not_loaded_offline", "Este card ainda não carregou nesta rede. Fique online um instante para abri-lo.")}
            </p>
          )}
          <WorkspaceTabs
            items={TABS.map((x) => ({ key: x.key, label: t(x.label[0], x.label[1]) }))}
            activeKey={tab}
            onSelect={chooseTab}
            ariaLabel={t("task_tabs", "Abas da tarefa")}
          />
        </div>
        <div data-slot="task-details-tab" data-tab={tab} className="px-5 pb-6">
          {cardUuid?.startsWith("temp-") || (!card && loading) ? <Placeholder /> : tab === "inputs" && card ? <CardFields card={card} readOnly={isReadOnly} /> : null}
        </div>
      </div>
    </div>
  );
}
