import { Check } from "lucide-react";
import { UserAvatar } from "../../core/components";
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from "../../core/ui/command";
import { capitalise } from "../labels/label-records";
import type { PickerMember } from "./people-api";

export interface MemberPickerListProps {
  members: readonly PickerMember[];
  selectedIds: ReadonlySet<number>;
  onPick: (member: PickerMember) => void;
  /** The search field's placeholder and the group's heading, where a screen names them. */
  searchPlaceholder?: string;
  heading?: string;
}

/** The searchable people of a responsible picker, with a check on those already responsible. */
export function MemberPickerList({ members, selectedIds, onPick, searchPlaceholder = "Pesquise...", heading }: MemberPickerListProps) {
  return (
    <Command data-slot="responsible-picker">
      <CommandInput placeholder={searchPlaceholder} />
      <CommandList>
        <CommandEmpty>Nenhum usuário encontrado.</CommandEmpty>
        <CommandGroup {...(heading ? { heading } : {})}>
          {members.map((m) => (
            <CommandItem key={m.id} value={`${m.name ?? ""} ${m.email ?? ""} ${m.id}`} onSelect={() => onPick(m)}>
              <UserAvatar user={m} size="sm" disableTooltip />
              <span className="min-w-0 flex-1 truncate">{capitalise(m.name ?? m.email ?? "")}</span>
              {selectedIds.has(m.id) && <Check className="size-4" aria-label="responsável" />}
            </CommandItem>
          ))}
        </CommandGroup>
      </CommandList>
    </Command>
  );
}
