import { apiErrorStatus } from "../../core/api";
import { Plus, X } from "lucide-react";
import { useState } from "react";
import { useOptionalEnterpriseContext } from "../../companies";
import { hexToRgba, UserAvatar } from "../../core/components";
import { useTranslation } from "../../core/translations";
import { cn, Popover, PopoverContent, PopoverTrigger, toast } from "../../core/ui";
import type { ActionPayload } from "../../outbox";
import { cardRefOf } from "../card-write";
import { cardStore } from "../page-cards";
import { useCurrentEnvironment } from "../current-environment";
import { usePickerMembers } from "./members";
import type { PickerMember } from "./people-api";
import { updateCardResponsibleRole } from "./people-api";
import { ResponsableAvatarStack } from "./ResponsableAvatarStack";
import { entryFor, hasPerson, patchResponsables, responsablesOf, withoutPerson, withPerson, withRole, type Responsable } from "./responsible-entries";
import { normaliseRole, responsibleIdOf, type ResponsableRole } from "./rights";
import { lazyPart } from "../../core/boot/lazy-named";

// The picker and the permission question load when first opened.
const ResponsablePermissionDialog = lazyPart(() => import("./ResponsablePermissionDialog"), "ResponsablePermissionDialog");
const MemberPickerList = lazyPart(() => import("./MemberPickerList"), "MemberPickerList");

export interface CardResponsiblesFieldProps {
  card_id: number;
  card_uuid?: string | null;
  listResponsable: Responsable[] | Responsable | null | undefined;
  shouldInvalidate?: boolean;
  disabled?: boolean;
  isPrivate?: boolean;
}

type DialogState = { member: PickerMember; present: boolean } | null;

/** The responsible row of task details: adds and removes go through the card's outbox chain, role changes straight to the service. */
export function CardResponsiblesField({ card_id, card_uuid, listResponsable, shouldInvalidate = true, disabled = false, isPrivate = false }: CardResponsiblesFieldProps) {
  const { t } = useTranslation();
  const company = useOptionalEnterpriseContext()?.enterprise ?? null;
  const current = useCurrentEnvironment();
  const [shown, setShown] = useState<Responsable[]>(() => responsablesOf(listResponsable));
  const [open, setOpen] = useState(false);
  const [dialog, setDialog] = useState<DialogState>(null);
  // the shown list follows the card's list whenever that changes
  const [followed, setFollowed] = useState(listResponsable);
  if (followed !== listResponsable) {
    setFollowed(listResponsable);
    setShown(responsablesOf(listResponsable));
  }
  const { members } = usePickerMembers({ isPrivate, environmentId: current.environmentId, companyId: company?.id, enabled: open });
  // a private task lives in no environment: its own role (the caller's `disabled`) decides
  const editable = !disabled && (isPrivate || current.reaches("edit"));
  const caches = cardStore.caches;
  const queueRef = card_uuid || card_id;

  const afterwards = async () => {
    if (!shouldInvalidate) return;
    await caches.invalidateCardQueries([["recurrent-cards"]]);
    await caches.invalidateGroups(["inbox"]);
  };

  /** Draws a change at once, sends it, and puts everything back when it fails. */
  const optimistic = async (change: (list: Responsable[]) => Responsable[], send: ActionPayload, failure: (e: unknown) => void) => {
    const before = shown;
    try {
      const write = await cardStore.writes.write({
        card: cardRefOf(queueRef),
        send,
        families: [["subtask"]],
        place: () => {
          setShown(change(before));
          patchResponsables(card_id, change);
        },
      });
      await write.answer;
      return true;
    } catch (error) {
      setShown(before);
      failure(error);
      return false;
    }
  };

  const add = async (member: PickerMember, role?: ResponsableRole) => {
    if (hasPerson(shown, member.id)) return void toast.error(t("responsible_is_already_allocated", "O responsável já está alocado a tarefa."));
    const sent = await optimistic(
      withPerson(entryFor(member.id, member, role)),
      { op: "responsable-add", cardId: queueRef, userId: member.id, enterpriseId: company?.id, ...(role ? { role } : {}) },
      () => toast.error(t("unable_to_add_person_responsible", "Não foi possível adicionar o responsável")),
    );
    if (sent) toast.success(t("responsible_allocated_successfully", "Responsável alocado a tarefa com sucesso!"));
    await afterwards();
  };

  const remove = async (userId: number) => {
    const sent = await optimistic(
      withoutPerson(userId),
      { op: "responsable-remove", cardId: queueRef, userId },
      (e) => {
        if (apiErrorStatus(e) === 403) toast.error(t("no_permission_action", "Você não tem permissão para esta ação."), { id: "forbidden" });
        else toast.error(t("error_removing_responsible", "Erro ao remover responsável."));
      },
    );
    if (sent) toast.success(t("responsible_successfully_removed", "Responsável removido com sucesso"));
    await afterwards();
  };

  const changeRole = async (userId: number, role: ResponsableRole) => {
    const before = shown;
    setShown(withRole(userId, role)(before));
    patchResponsables(card_id, withRole(userId, role));
    try {
      await updateCardResponsibleRole(card_id, userId, role);
      toast.success(t("role_updated_successfully", "Cargo atualizado"));
    } catch (e) {
      setShown(before);
      if (apiErrorStatus(e) === 403) toast.error(t("no_permission_action", "Você não tem permissão para esta ação."), { id: "forbidden" });
      else toast.error(t("error_updating_role", "Não foi possível atualizar o cargo"));
    } finally {
      if (shouldInvalidate) void caches.invalidateCardQueries();
    }
  };

  const pick = (member: PickerMember) => {
    setOpen(false);
    const present = hasPerson(shown, member.id);
    if (isPrivate) return setDialog({ member, present });
    void (present ? remove(member.id) : add(member));
  };

  const presentRole = dialog ? normaliseRole(shown.find((r) => responsibleIdOf(r) === dialog.member.id)?.role) : null;
  const display = <ResponsiblesDisplay list={shown} editable={editable} disabled={disabled} onRemove={(id) => void remove(id)} />;

  return (
    <>
      {editable ? (
        <Popover open={open} onOpenChange={setOpen}>
          <PopoverTrigger asChild>
            <div role="button" tabIndex={0} data-slot="card-responsibles" className="group/resp flex min-h-[26px] cursor-pointer items-center">
              {display}
            </div>
          </PopoverTrigger>
          <PopoverContent className="w-[260px] p-0" side="bottom" align="start">
            <MemberPickerList members={members} selectedIds={new Set(shown.map((r) => responsibleIdOf(r)!))} onPick={pick} />
          </PopoverContent>
        </Popover>
      ) : (
        <div data-slot="card-responsibles" className="flex min-h-[26px] items-center">
          {display}
        </div>
      )}
      <ResponsablePermissionDialog
        open={dialog !== null}
        onOpenChange={(next) => !next && setDialog(null)}
        user={dialog?.member ?? null}
        currentRole={presentRole ?? "view"}
        {...(dialog?.present
          ? {
              title: t("edit_responsible_role_title", "Editar cargo"),
              confirmLabel: t("save", "Salvar"),
              onRemove: () => remove(dialog.member.id),
            }
          : {})}
        onConfirm={(role) => (dialog?.present ? changeRole(dialog.member.id, role) : dialog && add(dialog.member, role))}
      />
    </>
  );
}

/** The responsible people as the field shows them: "Vazio", one person's pill, or overlapping avatars. */
export function ResponsiblesDisplay({ list, editable, disabled, onRemove }: { list: Responsable[]; editable: boolean; disabled: boolean; onRemove?: (id: number) => void }) {
  const { t } = useTranslation();
  if (list.length === 0) {
    return (
      <span className={cn("inline-flex items-center gap-1 text-sm text-gray-500", disabled && "opacity-70")}>
        <span className={cn(editable && "group-hover/resp:hidden")}>{t("empty_text", "Vazio")}</span>
        {editable && (
          <span className="hidden items-center gap-1 group-hover/resp:inline-flex">
            <Plus className="size-4" aria-hidden="true" />
            {t("add", "Adicionar")}
          </span>
        )}
      </span>
    );
  }
  if (list.length > 1) return <ResponsableAvatarStack users={list} size="md" disabled={disabled} />;
  const only = list[0]!;
  const person = { ...only, ...(only.user ?? {}) } as Record<string, unknown>;
  const color = typeof person.color === "string" && /^#[0-9a-f]{6}$/i.test(person.color) ? person.color : null;
  return (
    <span
      className={cn("inline-flex h-[26px] items-center gap-1.5 rounded-full pr-1 pl-0.5 text-sm", !color && "border", disabled && "opacity-70")}
      style={color ? { backgroundColor: hexToRgba(color, 0.15), boxShadow: `inset 0 0 0 1px ${hexToRgba(color, 0.4)}` } : undefined}
    >
      <UserAvatar user={person} size="xs" disableTooltip />
      <span className="max-w-[160px] truncate">{String(person.name ?? "")}</span>
      {editable && (
        <button
          type="button"
          aria-label={t("remove_responsible", "Remover responsável")}
          onClick={(e) => {
            e.stopPropagation();
            onRemove?.(responsibleIdOf(only)!);
          }}
          className="inline-flex size-5 items-center justify-center rounded-full text-gray-500 hover:bg-black/10"
        >
          <X className="size-3" aria-hidden="true" />
        </button>
      )}
    </span>
  );
}
