import { Check } from "lucide-react";
import { useTranslation } from "react-i18next";
import { UserAvatar } from "../../core/components/UserAvatar";
import { cn } from "../../core/ui/cn";
import { pickerMatches, type PickerPerson } from "./picker-people";

export interface MemberPickerListProps {
  users: readonly PickerPerson[];
  /** People of connected companies. */
  invitedUsers?: readonly PickerPerson[];
  selectedIds: ReadonlySet<number>;
  onToggle: (userId: number) => void;
  searchQuery: string;
  excludeIds?: ReadonlySet<number>;
  loading?: boolean;
  emptyMessage?: string;
  size?: "sm" | "md";
}

const NONE: ReadonlySet<number> = new Set();

/** People to pick, the company's first and those of connected companies under their own heading. */
export function MemberPickerList({ users, invitedUsers = [], selectedIds, onToggle, searchQuery, excludeIds = NONE, loading, emptyMessage, size = "sm" }: MemberPickerListProps) {
  const { t } = useTranslation();
  if (loading) return <p className="px-2 py-3 text-sm text-muted-foreground">{t("chat_page.loading", "Carregando...")}</p>;
  const own = pickerMatches(users, searchQuery, excludeIds);
  const partners = pickerMatches(invitedUsers, searchQuery, excludeIds);
  if (own.length === 0 && partners.length === 0) return <p className="px-2 py-3 text-sm text-muted-foreground">{emptyMessage ?? t("chat_page.member_picker.empty", "Nenhum usuário encontrado")}</p>;
  const row = (person: PickerPerson, partner: boolean) => {
    const selected = selectedIds.has(person.id);
    return (
      <button
        key={person.id}
        type="button"
        data-slot="member-picker-row"
        aria-pressed={selected}
        aria-label={selected ? t("chat_page.member_picker.selected", { name: person.name, defaultValue: "{{name}} selecionado" }) : t("chat_page.member_picker.select", { name: person.name, defaultValue: "Selecionar {{name}}" })}
        onClick={() => onToggle(person.id)}
        className={cn("flex w-full items-center gap-2 rounded-md px-2 text-left hover:bg-accent", size === "md" ? "py-2 text-sm" : "py-1.5 text-xs")}
      >
        <UserAvatar user={{ name: person.name, profile_picture: person.photo }} size={size === "md" ? "sm" : "xs"} disableTooltip skipIdentityLookup />
        <span className="min-w-0 flex-1 truncate">
          {person.name}
          {partner && person.origin_enterprise?.name && <span className="ml-1 text-muted-foreground">· {person.origin_enterprise.name}</span>}
        </span>
        <span className={cn("flex size-4 items-center justify-center rounded-full border", selected && "border-primary bg-primary text-primary-foreground")}>{selected && <Check className="size-3" aria-hidden="true" />}</span>
      </button>
    );
  };
  return (
    <div data-slot="member-picker" className="flex flex-col">
      {own.map((person) => row(person, false))}
      {partners.length > 0 && (
        <>
          <p className="px-2 pt-2 pb-1 text-[11px] font-semibold text-muted-foreground uppercase">Vorn Connect</p>
          {partners.map((person) => row(person, true))}
        </>
      )}
    </div>
  );
}
