// Who a new task goes to: people of the chosen environment, several at once.
import { useState } from "react";
import { Users } from "lucide-react";
import { i18n } from "../../core/translations/translations";
import { Button, Popover, PopoverContent, PopoverTrigger } from "../../core/ui";
import { capitalise } from "../labels/label-records";
import { MemberPickerList } from "../people/MemberPickerList";
import { usePickerMembers } from "../people/members";
import type { PickerMember } from "../people/people-api";

const t = (key: string, fallback: string) => i18n.t(key, fallback);

/** "Ana, Bruno +2": the first two names and how many more. */
export function responsiblesLabel(chosen: readonly PickerMember[]): string {
  if (chosen.length === 0) return t("select_a_responsable", "Selecione um responsável");
  const names = chosen.slice(0, 2).map((m) => capitalise(m.name ?? m.email ?? "")).join(", ");
  return chosen.length > 2 ? `${names} +${chosen.length - 2}` : names;
}

export function ResponsiblesPicker({
  environmentId,
  companyId,
  value,
  onChange,
  disabled,
}: {
  environmentId: number | null;
  companyId: number | null;
  value: readonly PickerMember[];
  onChange: (next: PickerMember[]) => void;
  disabled?: boolean;
}) {
  const [open, setOpen] = useState(false);
  const { members } = usePickerMembers({ isPrivate: false, environmentId, companyId, enabled: environmentId !== null });
  const chosenIds = new Set(value.map((m) => m.id));
  const toggle = (member: PickerMember) => onChange(chosenIds.has(member.id) ? value.filter((m) => m.id !== member.id) : [...value, member]);
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button type="button" variant="outline" className="max-w-[220px] rounded-full" disabled={disabled} data-slot="create-task-responsibles" aria-label={t("responsibles", "Responsáveis")}>
          <Users className="size-4" aria-hidden />
          <span className="truncate">{responsiblesLabel(value)}</span>
        </Button>
      </PopoverTrigger>
      <PopoverContent side="top" align="start" className="w-64 p-0">
        <MemberPickerList members={members} selectedIds={chosenIds} onPick={toggle} />
      </PopoverContent>
    </Popover>
  );
}
