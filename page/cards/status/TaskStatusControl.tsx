// The status of one card (task, subtask or checklist row) and its menu of
// three states.
import { Check } from "lucide-react";
import { useState, type MouseEvent } from "react";
import { useTranslation } from "react-i18next";
import type { TFunction } from "i18next";
import { TagBadge } from "../../core/components";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, cn, toast } from "../../core/ui";
import { ENVIRONMENT_ROLES, useEnvironmentPermission } from "../../environments";
import { serverIdOf } from "../card-record";
import { PendingItemsDialog } from "./PendingItemsDialog";
import { isPendingItemsError, pendingItemsOf } from "./pending-items";
import { STATUS_LOOK, StatusIcon } from "./StatusIcon";
import { STATUS_ORDER, cardStatusOf, transitionTo, type CardStatusState } from "./status-transitions";
import { STATUS_ERROR, refetchChildLists, useStatusChange } from "./useStatusChange";

export interface StatusMutation {
  id: number | string;
  prevStatus: string | null;
  prevProgress: string | null;
  nextStatus: string | null;
  nextProgress: string | null;
}

export interface TaskStatusControlProps {
  item_id: number | string;
  item_uuid?: string | null;
  status?: string | null;
  statusProgress?: string | null;
  refreshProgress?: boolean;
  setRefreshProgress?: (value: boolean) => void;
  isPageKanban?: boolean;
  handleStatus?: (id: number | string, dateConclusion: string | null, progress: string | null) => void;
  /** A caller that performs the change itself (and owns its caches and messages). */
  onMutateStatus?: (change: StatusMutation) => Promise<{ ok: boolean } | void>;
  shouldInvalidate?: boolean;
  variant?: "icon" | "tag";
  tagClassName?: string;
  disabled?: boolean;
  /** The caller's right to change this card, where no current environment tells it (views across environments). */
  canEdit?: boolean;
}

const stop = (event: MouseEvent) => event.stopPropagation();

export function TaskStatusControl({
  item_id,
  item_uuid,
  status = null,
  statusProgress = null,
  refreshProgress,
  setRefreshProgress,
  isPageKanban = false,
  handleStatus,
  onMutateStatus,
  shouldInvalidate = true,
  variant = "icon",
  tagClassName,
  disabled = false,
  canEdit,
}: TaskStatusControlProps) {
  const { t } = useTranslation();
  const { hasMinPermission } = useEnvironmentPermission();
  const usable = (canEdit ?? hasMinPermission(ENVIRONMENT_ROLES.EDIT_CONTENT)) && !disabled;
  const [menuOpen, setMenuOpen] = useState(false);
  const { run, pending, setPending } = useStatusChange();
  const current = cardStatusOf(status, statusProgress);
  const look = STATUS_LOOK[current];
  const label = t(look.key, look.text);

  const choose = async (state: CardStatusState) => {
    const next = transitionTo(state);
    const previous = { dateConclusion: status ?? null, progress: statusProgress ?? null };
    if (onMutateStatus) {
      try {
        await onMutateStatus({ id: item_id, prevStatus: previous.dateConclusion, prevProgress: previous.progress, nextStatus: next.dateConclusion, nextProgress: next.progress });
      } catch (error) {
        if (isPendingItemsError(error)) setPending(pendingItemsOf(error));
        else toast.error(t(...STATUS_ERROR));
      }
      return;
    }
    await run({ id: item_id, uuid: item_uuid, previous, next, handleStatus, shouldInvalidate });
    if (shouldInvalidate) setRefreshProgress?.(!refreshProgress);
  };

  const face = statusFace({ current, label, variant, tagClassName, usable, isPageKanban });
  return (
    <span onClick={stop} onPointerDown={stop} className={face.wrapper}>
      <DropdownMenu open={menuOpen} onOpenChange={(open) => setMenuOpen(usable && open)}>
        <DropdownMenuTrigger {...face.trigger}>{face.content}</DropdownMenuTrigger>
        <DropdownMenuContent align="start" side="bottom" className="w-44" onClick={stop}>
          {STATUS_ORDER.map((state) => (
            <DropdownMenuItem key={state} onSelect={() => void choose(state)}>
              <StatusIcon state={state} />
              <span className="flex-1">{t(STATUS_LOOK[state].key, STATUS_LOOK[state].text)}</span>
              {state === current ? <Check className="size-4" /> : null}
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
      {pending ? (
        <PendingItemsDialog
          open
          onOpenChange={(open) => !open && setPending(null)}
          cardId={serverIdOf(item_id) ?? Number(item_id)}
          cardUuid={item_uuid}
          pending={pending}
          onConcluded={() => {
            void refetchChildLists(item_id).then(() => choose("completed"));
          }}
        />
      ) : null}
    </span>
  );
}

interface StatusFaceInput {
  current: CardStatusState;
  label: string;
  variant: "icon" | "tag";
  tagClassName: string | undefined;
  usable: boolean;
  isPageKanban: boolean;
}

function statusFace({ current, label, variant, tagClassName, usable, isPageKanban }: StatusFaceInput) {
  const look = STATUS_LOOK[current];
  return {
    wrapper: cn("inline-flex", isPageKanban && "mr-1"),
    trigger: {
      "aria-label": label,
      "data-status": current,
      disabled: !usable,
      className: cn("inline-flex items-center rounded-full outline-none", usable ? "cursor-pointer" : "cursor-not-allowed"),
    },
    content:
      variant === "tag" ? <TagBadge name={label} color={look.color} icon={<StatusIcon state={current} size={14} />} className={tagClassName} /> : <StatusIcon state={current} />,
  };
}

export type TaskStatusFaceProps = Pick<TaskStatusControlProps, "status" | "statusProgress" | "isPageKanban" | "variant" | "tagClassName" | "disabled" | "canEdit"> & {
  /** The drawing view's translator: a translation hook per face costs each of hundreds of tiles as it mounts. */
  t: TFunction;
};

/**
 * The control as it stands closed, without its menu: the same button, for
 * views that draw many cards and mount the control once one is pointed at.
 */
export function TaskStatusFace({ status = null, statusProgress = null, isPageKanban = false, variant = "icon", tagClassName, disabled = false, canEdit, t }: TaskStatusFaceProps) {
  const { hasMinPermission } = useEnvironmentPermission();
  const usable = (canEdit ?? hasMinPermission(ENVIRONMENT_ROLES.EDIT_CONTENT)) && !disabled;
  const current = cardStatusOf(status, statusProgress);
  const look = STATUS_LOOK[current];
  const face = statusFace({ current, label: t(look.key, look.text), variant, tagClassName, usable, isPageKanban });
  return (
    <span onClick={stop} onPointerDown={stop} className={face.wrapper}>
      <button type="button" aria-haspopup="menu" aria-expanded={false} data-state="closed" {...face.trigger}>
        {face.content}
      </button>
    </span>
  );
}
