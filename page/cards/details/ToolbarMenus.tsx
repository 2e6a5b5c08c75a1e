// The right side of the details toolbar: field visibility, the layout
// choice, the share link and the card's actions (move, delete).
import { dispatchWindowEvent } from "../../core/events";
import { useEffect, useRef, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { Eye, LayoutPanelLeft, MoreHorizontal, Share2 } from "lucide-react";
import { apiClient } from "../../core/api";
import { getPublicOrigin } from "../../core/links";
import { i18n } from "../../core/translations/translations";
import { getTrashDeleteConfirmCopy } from "../../trash";
import { ConfirmAlert, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger, Popover, PopoverContent, PopoverTrigger, cn } from "../../core/ui";
import { toast } from "../../core/ui/toast";
import { useOptionalEnterpriseContext } from "../../companies";
import { useEnvironmentContext, type TaskOpenMode } from "../../environments";
import { hierarchyLevel, serverIdOf, type Card } from "../card-record";
import { cardStore } from "../page-cards";
import { openMoveCard } from "../move-share/move-dialogs";
import { ShareTaskPanel } from "../move-share/ShareTaskPanel";
import { FIELD_ROWS, useDetailVisibility, type FieldRow } from "../properties/field-visibility";
import { CardFieldMenu, FieldSwitch } from "../properties/custom-field-slots";
import { useCardPermissions } from "../people/use-card-permissions";
import { useEnterprisePreferences } from "./enterprise-preferences";
import { cardEnvironmentOf } from "./TaskDetailsProvider";
import { useOpenCard } from "../task-context/open-card";
import { useTaskDetails } from "../task-context/task-details-context";
import { fullPagePath, isEnvironmentPath, isFullPagePath, layoutStyleKeyForPath, returnPathOf } from "./task-paths";
import { ToolbarButton, useToolbarCanEdit } from "./toolbar-button";
import { canSaveAsTemplate, useSaveAsTemplate } from "../task-templates/save-as-template";

const t = (key: string, fallback: string) => i18n.t(key, fallback);
const COPIED_MS = 2000;

type Obj = Record<string, unknown>;

function FieldVisibilityMenu() {
  const { details } = useOpenCard();
  const permissions = useCardPermissions(details?.card);
  const level = details ? hierarchyLevel(details) : 0;
  const visibility = useDetailVisibility(details, permissions.originEnvironmentId, level);
  return (
    <Popover>
      <PopoverTrigger asChild>
        <span>
          <ToolbarButton label={t("fields_visibility_title", "Visualização de campos")}>
            <Eye className="size-4" />
          </ToolbarButton>
        </span>
      </PopoverTrigger>
      <PopoverContent className="w-72 p-3" align="end" data-slot="field-visibility-menu">
        <p className="text-sm font-medium">{t("fields_visibility_title", "Visualização de campos")}</p>
        <p className="mt-2 text-xs text-muted-foreground">{t("fields_visible", "Campos visíveis")}</p>
        {details && (
          <CardFieldMenu details={details} optionOf={visibility.optionOf} toggle={visibility.toggle} canWrite={visibility.canWrite} environmentId={permissions.originEnvironmentId ?? null}>
            {FIELD_ROWS.map(([row, , key, fallback]) => (
              <FieldSwitch key={row} label={t(key, fallback)} checked={visibility.shows(row as FieldRow)} disabled={!visibility.canWrite} onToggle={() => visibility.toggle(row as FieldRow)} />
            ))}
          </CardFieldMenu>
        )}
      </PopoverContent>
    </Popover>
  );
}

const LAYOUTS: Array<[TaskOpenMode, string, string]> = [
  ["modal", "modal_text", "Modal"],
  ["sidebar", "sidebar_text", "Barra lateral"],
  ["full", "full_text", "Página inteira"],
];

/** A small drawing of a layout: where the card stands over the page. */
function LayoutPicture({ mode }: { mode: TaskOpenMode }) {
  return (
    <svg viewBox="0 0 48 32" className="h-8 w-12 rounded border bg-muted/40" aria-hidden>
      {mode === "modal" && <rect x="10" y="5" width="28" height="22" rx="2" className="fill-vorn/60" />}
      {mode === "sidebar" && <rect x="26" y="0" width="22" height="32" className="fill-vorn/60" />}
      {mode === "full" && <rect x="0" y="0" width="48" height="32" className="fill-vorn/60" />}
    </svg>
  );
}

function useLayoutChoice() {
  const location = useLocation();
  const navigate = useNavigate();
  const { environment, setEnvironment } = useEnvironmentContext();
  const { getLayoutForPath, updateLayout } = useEnterprisePreferences();
  const { cardUuid, returnPath, closeTask } = useTaskDetails();
  const enterpriseUuid = useOptionalEnterpriseContext()?.enterprise?.uuid ?? null;
  const state = (location.state ?? {}) as Obj;
  const back = returnPath ?? (typeof state.taskReturnPath === "string" ? state.taskReturnPath : null);
  const onEnvironment = isEnvironmentPath(location.pathname);
  const current: TaskOpenMode = isFullPagePath(location.pathname)
    ? "full"
    : onEnvironment && environment
      ? (environment.card_painel_size ?? "sidebar")
      : getLayoutForPath(back ?? location.pathname);

  const choose = async (mode: TaskOpenMode) => {
    if (mode === current) return;
    const inEnvironment = (onEnvironment || (back !== null && isEnvironmentPath(back))) && environment;
    if (inEnvironment) {
      const before = environment.card_painel_size;
      setEnvironment((now) => (now && now.id === environment.id ? { ...now, card_painel_size: mode } : now));
      try {
        await apiClient.put("/environment/preferences", { body: { card_painel_size: mode } });
      } catch {
        setEnvironment((now) => (now && now.id === environment.id ? { ...now, card_painel_size: before } : now));
        return;
      }
    } else {
      // the preference write puts itself back when refused; the page goes on either way
      void updateLayout(layoutStyleKeyForPath(back ?? location.pathname), mode).catch(() => undefined);
    }
    if (!cardUuid || !enterpriseUuid) return;
    if (mode === "full" && !isFullPagePath(location.pathname)) {
      const from = back ?? `${location.pathname}${location.search}`;
      const [path, query = ""] = from.split("?");
      const taskReturnPath = returnPathOf(path!, query ? `?${query}` : "");
      closeTask();
      navigate(fullPagePath(enterpriseUuid, cardUuid), { state: { taskReturnPath } });
      return;
    }
    if (mode !== "full" && current === "full") {
      const target = back ?? (inEnvironment ? `/c/${enterpriseUuid}/e/${environment.uuid}/k` : `/c/${enterpriseUuid}`);
      const [path, query = ""] = target.split("?");
      const params = new URLSearchParams(query);
      params.set("task_id", cardUuid);
      params.set("open_task", cardUuid);
      navigate(`${path}?${params.toString()}`);
    }
  };
  return { current, choose };
}

function LayoutMenu() {
  const { current, choose } = useLayoutChoice();
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <span>
          <ToolbarButton label={t("layout_text", "Layout")}>
            <LayoutPanelLeft className="size-4" />
          </ToolbarButton>
        </span>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" data-slot="layout-menu" className="flex gap-1 p-2">
        {LAYOUTS.map(([mode, key, fallback]) => (
          <DropdownMenuItem
            key={mode}
            aria-checked={mode === current}
            role="menuitemradio"
            onSelect={() => void choose(mode)}
            className={cn("flex flex-col items-center gap-1 text-xs", mode === current && "bg-muted font-medium")}
          >
            <LayoutPicture mode={mode} />
            {t(key, fallback)}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

/** The in-app path a card is opened by: its board with `task_id`, else its own page, else where the tab is. */
export function cardSharePath(enterpriseUuid: string | null, environmentUuid: string | null, cardUuid: string | null, here: string): string {
  if (enterpriseUuid && cardUuid && environmentUuid) return `/c/${enterpriseUuid}/e/${environmentUuid}/k?task_id=${encodeURIComponent(cardUuid)}`;
  if (enterpriseUuid && cardUuid) return fullPagePath(enterpriseUuid, cardUuid);
  return here;
}

function ShareMenu() {
  const location = useLocation();
  const { details, cardUuid } = useOpenCard();
  const { environment } = useEnvironmentContext();
  const enterpriseUuid = useOptionalEnterpriseContext()?.enterprise?.uuid ?? null;
  const [open, setOpen] = useState(false);
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => void (timer.current && clearTimeout(timer.current)), []);
  const home = cardEnvironmentOf(details);
  const environmentUuid = (typeof home?.uuid === "string" ? home.uuid : null) ?? environment?.uuid ?? null;
  const taskUrl = `${getPublicOrigin()}/open?to=${encodeURIComponent(cardSharePath(enterpriseUuid, environmentUuid, cardUuid, `${location.pathname}${location.search}`))}`;
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(taskUrl);
      setCopied(true);
      if (timer.current) clearTimeout(timer.current);
      timer.current = setTimeout(() => setCopied(false), COPIED_MS);
      toast.success(t("link_copied_successfully", "Link copiado com sucesso!"));
    } catch {
      toast.error(t("error_copying", "Erro ao copiar: "));
    }
  };
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <span>
          <ToolbarButton label={t("share_text", "Compartilhar")}>
            <Share2 className="size-4" />
          </ToolbarButton>
        </span>
      </PopoverTrigger>
      <PopoverContent className="w-96 p-3" align="end">
        <ShareTaskPanel taskUrl={taskUrl} onCopy={() => void copy()} copied={copied} />
      </PopoverContent>
    </Popover>
  );
}

function ActionsMenu({ card }: { card: Card }) {
  const { closeTask } = useTaskDetails();
  const { environment } = useEnvironmentContext();
  const [confirming, setConfirming] = useState(false);
  const remove = cardStore.useDeleteCardMutation();
  const saveAsTemplate = useSaveAsTemplate();
  const copy = getTrashDeleteConfirmCopy((key, options) => i18n.t(key, options), "item", 1, card.title ?? "", false);

  const confirmDelete = () => {
    const pivots = (card.card_pivots_filtered ?? card.card_pivots ?? []) as Obj[];
    const pipelineId = serverIdOf(card.pipeline_id) ?? serverIdOf(pivots[0]?.pipeline_id) ?? null;
    dispatchWindowEvent("card-deleted", { card_id: card.id, pipeline_id: pipelineId });
    setConfirming(false);
    closeTask();
    const environmentId = environment?.id;
    // to the trash, so that the card can be restored from its banner
    remove.mutate(
      {
        cardId: String(card.id),
        ...(card.uuid ? { cardUuid: card.uuid } : {}),
        destroy: false,
        invalidateScopes: ["inbox", "cardCreators"],
        invalidateQueryKeys: environmentId === undefined ? [] : [["environment-board", environmentId], ["pipeline-cards-by-column", environmentId], ["pipelines-cards", environmentId]],
      },
      // the delete shows its own outcome; the board puts the card back on a refusal
      { onError: () => dispatchWindowEvent("card-deleted-failed", { card, pipeline_id: pipelineId }) },
    );
  };

  return (
    <>
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <span>
            <ToolbarButton label={t("action", "Ações")}>
              <MoreHorizontal className="size-4" />
            </ToolbarButton>
          </span>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end">
          <DropdownMenuItem onSelect={() => openMoveCard({ task: card as Obj })}>{t("move_text", "Mover")}</DropdownMenuItem>
          {environment?.id && canSaveAsTemplate(card, environment.id) ? (
            <DropdownMenuItem onSelect={() => saveAsTemplate(card, environment.id)}>{t("save_as_template", "Salvar como modelo")}</DropdownMenuItem>
          ) : null}
          <DropdownMenuSeparator />
          <DropdownMenuItem variant="destructive" onSelect={() => setConfirming(true)}>
            {t("exclude_item", "Excluir")}
          </DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
      <ConfirmAlert
        open={confirming}
        onOpenChange={setConfirming}
        title={copy.title}
        description={copy.description}
        cancelText={t("cancel_text", "Cancelar")}
        confirmText={t("exclude_item", "Excluir")}
        onConfirm={confirmDelete}
      />
    </>
  );
}

export function ToolbarMenus() {
  const canEdit = useToolbarCanEdit();
  const { card } = useOpenCard();
  return (
    <>
      {canEdit && <FieldVisibilityMenu />}
      <LayoutMenu />
      <ShareMenu />
      {canEdit && card && <ActionsMenu card={card} />}
    </>
  );
}
