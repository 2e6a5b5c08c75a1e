import { UserPlus } from "lucide-react";
import { useState, type MouseEvent } from "react";
import { useOptionalEnterpriseContext } from "../../companies";
import { useTranslation } from "../../core/translations";
import type { TFunction } from "i18next";
import { iconSpace } from "../../core/components";
import { cn, Popover, PopoverContent, PopoverTrigger, toast, Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui";
import { cardStore } from "../page-cards";
import { useCurrentEnvironment } from "../current-environment";
import { usePickerMembers } from "./members";
import { isTemporaryCardId, queueResponsibleOp } from "./pending-ops";
import type { PickerMember } from "./people-api";
import { ResponsableAvatarStack } from "./ResponsableAvatarStack";
import { entryFor, hasPerson, patchResponsables, responsablesOf, withoutPerson, withPerson, type Responsable } from "./responsible-entries";
import { responsibleIdOf } from "./rights";
import { lazyPart } from "../../core/boot/lazy-named";

// The picker loads when first opened.
const MemberPickerList = lazyPart(() => import("./MemberPickerList"), "MemberPickerList");

export interface ResponsableModalButtonProps {
  listResponsable: Responsable[] | Responsable | null | undefined;
  subtask_id: number | string;
  environmentId?: number | null;
  isPageKanban?: boolean;
  shouldInvalidate?: boolean;
  disabled?: boolean;
  isPrivate?: boolean;
}

/** The responsible picker of board tiles, list rows and subtask rows; it calls the service directly. */
export function ResponsableModalButton({
  listResponsable,
  subtask_id,
  environmentId,
  isPageKanban = false,
  shouldInvalidate = true,
  disabled = false,
  isPrivate = false,
}: ResponsableModalButtonProps) {
  const { t } = useTranslation();
  const company = useOptionalEnterpriseContext()?.enterprise ?? null;
  const current = useCurrentEnvironment();
  const envId = environmentId ?? current.environmentId ?? null;
  const [mounted, setMounted] = useState(false);
  const [open, setOpen] = useState(false);
  const [shown, setShown] = useState<Responsable[] | null>(null);
  const list = shown ?? responsablesOf(listResponsable);
  const { members, refetch } = usePickerMembers({ isPrivate, environmentId: envId, companyId: company?.id, enabled: mounted });

  /** The popover waits for the first click; the tile under the picker never opens from it. */
  const firstClick = (event: MouseEvent) => {
    if (mounted && !disabled) return; // the popover's trigger takes it from here
    event.stopPropagation();
    event.preventDefault();
    if (disabled) return;
    setMounted(true);
    setOpen(true);
  };

  const toggle = async (member: PickerMember) => {
    setOpen(false);
    const before = list;
    const caches = cardStore.caches;
    const present = hasPerson(list, member.id);
    const change = present ? withoutPerson(member.id) : withPerson(entryFor(member.id, member));
    if (isTemporaryCardId(subtask_id)) {
      setShown(change(list));
      patchResponsables(subtask_id, change);
      return queueResponsibleOp(subtask_id, { userId: member.id, action: present ? "remove" : "add" });
    }
    try {
      const write = await cardStore.writes.write({
        card: { id: Number(subtask_id) },
        send: present
          ? { op: "responsable-remove", cardId: Number(subtask_id), userId: member.id }
          : { op: "responsable-add", cardId: Number(subtask_id), userId: member.id, enterpriseId: company?.id ?? 0 },
        families: [["subtask"]],
        place: () => {
          setShown(change(list));
          patchResponsables(subtask_id, change);
        },
      });
      await write.answer;
      if (present) toast.success(t("responsible_successfully_removed", "Responsável removido com sucesso"));
      else toast.success(t("responsible_allocated_successfully", "Responsável alocado a tarefa com sucesso!"));
    } catch {
      setShown(before);
      if (present) toast.error(t("error_removing_responsible", "Erro ao remover responsável."));
      else toast.error(t("error_allocating_responsible_task", "Erro ao alocar responsável na tarefa."));
    } finally {
      if (shouldInvalidate) void caches.invalidateCardQueries(present ? [["recurrent-cards"]] : []);
    }
  };

  const trigger = peopleTrigger({ list, label: t("responsable_text", "Responsável"), disabled, isPageKanban, onClick: firstClick, tooltip: true });

  if (!mounted || disabled) return trigger;
  const selected = new Set(list.map((r) => responsibleIdOf(r)!));
  return (
    <Popover
      open={open}
      modal
      onOpenChange={(next) => {
        setOpen(next);
        if (next) void refetch();
      }}
    >
      <PopoverTrigger asChild>
        <span className="inline-flex" onClick={(e) => e.stopPropagation()}>
          {trigger}
        </span>
      </PopoverTrigger>
      <PopoverContent className="w-[260px] p-0" side="bottom" align="start" onClick={(e) => e.stopPropagation()}>
        <MemberPickerList members={members} selectedIds={selected} onPick={(m) => void toggle(m)} />
      </PopoverContent>
    </Popover>
  );
}

interface PeopleTriggerInput {
  list: Responsable[];
  label: string;
  disabled: boolean;
  isPageKanban: boolean;
  onClick: (event: MouseEvent) => void;
  /** The live tooltips (the empty button's, the names'); without them the names' are drawn as they stand closed. */
  tooltip: boolean;
  /** The empty button's icon as its space only, for a button not shown yet. */
  bareIcon?: boolean;
}

function peopleTrigger({ list, label, disabled, isPageKanban, onClick, tooltip, bareIcon = false }: PeopleTriggerInput) {
  const ring = isPageKanban ? "ring-2 ring-white dark:ring-(--d2)" : "ring-2 ring-white";
  if (list.length > 0)
    return (
      <span data-task-tab-trigger="true" onClickCapture={onClick} className={cn("inline-flex", disabled && "pointer-events-none cursor-not-allowed opacity-80")}>
        <ResponsableAvatarStack users={list} asButtons disabled={disabled} ringClass={ring} closedTooltips={!tooltip} />
      </span>
    );
  const button = (
    <button
      type="button"
      data-task-tab-trigger="true"
      aria-label={label}
      onClick={onClick}
      className={cn(
        "inline-flex size-6 items-center justify-center rounded-full border border-dashed border-gray-400 text-gray-500 hover:bg-gray-100",
        disabled && "cursor-not-allowed opacity-80",
      )}
    >
      {bareIcon ? iconSpace("size-3.5") : <UserPlus className="size-3.5" aria-hidden="true" />}
    </button>
  );
  if (!tooltip) return button;
  return (
    <Tooltip>
      <TooltipTrigger asChild>{button}</TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  );
}

const keepFromCard = (event: MouseEvent) => {
  event.stopPropagation();
  event.preventDefault();
};

export type ResponsableFaceProps = Pick<ResponsableModalButtonProps, "listResponsable" | "isPageKanban" | "disabled"> & {
  /** The drawing view's translator: a translation hook per face costs each of hundreds of tiles as it mounts. */
  t: TFunction;
  /** The empty button's icon as its space only, for a button not shown yet. */
  bareIcon?: boolean;
};

/**
 * The people as they stand before the picker is asked for, without the
 * picker's hooks: for views that draw many cards and mount the picker once
 * one is pointed at.
 */
export function ResponsableFace({ listResponsable, isPageKanban = false, disabled = false, t, bareIcon = false }: ResponsableFaceProps) {
  const list = responsablesOf(listResponsable);
  return peopleTrigger({ list, label: t("responsable_text", "Responsável"), disabled, isPageKanban, onClick: keepFromCard, tooltip: false, bareIcon });
}
