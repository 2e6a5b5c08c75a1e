// Who a new task goes to: people of the chosen environment, several at once;
// for a private task one person of the company, with the role they get.
import { useState } from "react";
import { Users } from "lucide-react";
import { i18n } from "../../core/translations/translations";
import { Button, Popover, PopoverContent, PopoverTrigger } from "../../core/ui";
import { capitalise } from "../labels/label-records";
import { MemberPickerList } from "../people/MemberPickerList";
import { usePickerMembers } from "../people/members";
import type { PickerMember } from "../people/people-api";
import { ResponsablePermissionDialog } from "../people/ResponsablePermissionDialog";
import type { ResponsableRole } from "../people/rights";

const t = (key: string, fallback: string) => i18n.t(key, fallback);

/** "Ana, Bruno +2": the first two names and how many more. */
export function responsiblesLabel(chosen: readonly PickerMember[]): string {
  if (chosen.length === 0) return t("select_a_responsable", "Selecione um responsável");
  const names = chosen.slice(0, 2).map((m) => capitalise(m.name ?? m.email ?? "")).join(", ");
  return chosen.length > 2 ? `${names} +${chosen.length - 2}` : names;
}

export function ResponsiblesPicker({
  isPrivate,
  environmentId,
  companyId,
  value,
  onChange,
  disabled,
}: {
  isPrivate: boolean;
  environmentId: number | null;
  companyId: number | null;
  value: readonly PickerMember[];
  /** With a private task, the one person chosen and their role. */
  onChange: (next: PickerMember[], role?: ResponsableRole) => void;
  disabled?: boolean;
}) {
  const [open, setOpen] = useState(false);
  const [asking, setAsking] = useState<PickerMember | null>(null);
  const { members } = usePickerMembers({ isPrivate, environmentId, companyId, enabled: isPrivate || environmentId !== null });
  const chosenIds = new Set(value.map((m) => m.id));
  const pick = (member: PickerMember) => {
    if (!isPrivate) return onChange(chosenIds.has(member.id) ? value.filter((m) => m.id !== member.id) : [...value, member]);
    setOpen(false);
    setAsking(member);
  };
  return (
    <>
      <Popover open={open} onOpenChange={setOpen}>
        <PopoverTrigger asChild>
          <Button type="button" variant="outline" className="max-w-[220px] rounded-full" disabled={disabled} data-slot="create-task-responsibles" aria-label={t("responsibles", "Responsáveis")}>
            <Users className="size-4" aria-hidden />
            <span className="truncate">{responsiblesLabel(value)}</span>
          </Button>
        </PopoverTrigger>
        <PopoverContent side="top" align="start" className="w-64 p-0">
          <MemberPickerList members={members} selectedIds={chosenIds} onPick={pick} />
        </PopoverContent>
      </Popover>
      <ResponsablePermissionDialog
        open={asking !== null}
        onOpenChange={(next) => !next && setAsking(null)}
        user={asking as Record<string, unknown> | null}
        currentRole="view"
        onConfirm={(role) => {
          if (asking) onChange([asking], role);
          setAsking(null);
        }}
      />
    </>
  );
}
