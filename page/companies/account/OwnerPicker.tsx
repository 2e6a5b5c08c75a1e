import { useState } from "react";
import { useTranslation } from "../../core/translations";
import { Button, Input, Popover, PopoverContent, PopoverTrigger, toast } from "../../core/ui";
import { useTransferOwnership, type AccountPendency } from "./account-api";

/** "Transferir propriedade": a searchable list of the members who can take the company over. */
export function OwnerPicker({ pendency }: { pendency: AccountPendency }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const transfer = useTransferOwnership();
  const needle = search.trim().toLowerCase();
  const found = pendency.eligible_users.filter((person) => `${person.name} ${person.email}`.toLowerCase().includes(needle));

  const pick = (person: AccountPendency["eligible_users"][number]) => {
    setOpen(false);
    transfer.mutate(
      { enterpriseId: pendency.id, newOwnerId: person.id },
      {
        onSuccess: (message) => toast.success(message ?? `${t("ownership_transferred_to", "Propriedade transferida para")} ${person.name}`),
        onError: (failure) => toast.error(failure.message || t("ownership_transfer_error", "Não foi possível transferir a propriedade.")),
      },
    );
  };

  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <Button size="sm" variant="outline" disabled={transfer.isPending}>
          {t("transfer_ownership", "Transferir propriedade")}
        </Button>
      </PopoverTrigger>
      <PopoverContent align="end" className="w-72 p-2">
        <p className="px-1 pb-2 text-xs font-medium text-muted-foreground">{t("choose_new_owner", "Escolha o novo dono")}</p>
        <Input value={search} onChange={(event) => setSearch(event.target.value)} placeholder={t("search_member", "Buscar membro...")} autoFocus />
        <ul className="mt-2 max-h-56 overflow-y-auto">
          {found.length === 0 && <li className="p-2 text-sm text-muted-foreground">{t("no_member_found", "Nenhum membro encontrado.")}</li>}
          {found.map((person) => (
            <li key={person.id}>
              <button type="button" onClick={() => pick(person)} className="flex w-full flex-col rounded-md px-2 py-1.5 text-left hover:bg-muted">
                <span className="text-sm">{person.name}</span>
                <span className="text-xs text-muted-foreground">{person.email}</span>
              </button>
            </li>
          ))}
        </ul>
      </PopoverContent>
    </Popover>
  );
}
