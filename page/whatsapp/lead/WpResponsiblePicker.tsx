import { useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { Check, UserRound } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useAddCardResponsible, useRemoveCardResponsible } from "../../cards";
import { useEnterpriseContext } from "../../companies";
import { Popover, PopoverContent, PopoverTrigger, toast } from "../../core/ui";
import { environmentMembersQuery } from "../../environments";
import { whatsappKeys } from "../api/wp-keys";
import { wpInitials } from "../api/wp-records";
import { writeRowsOfCard } from "./lead-caches";

export interface WpPerson {
  id: number;
  name: string;
  photo_url?: string | null;
  icon_color?: string | null;
}

type Id = string | number;

const personId = (entry: unknown) => Number((entry as { id?: unknown; user_id?: unknown }).user_id ?? (entry as { id?: unknown }).id);

/** Puts the new responsible list in the contact rows, the company's card lists and the card's details. */
function writeResponsibles(client: QueryClient, cardUuid: Id, next: (list: unknown[]) => unknown[]) {
  const rewrite = <T extends Record<string, unknown>>(card: T): T => ({
    ...card,
    responsable: next(Array.isArray(card.responsable) ? card.responsable : []),
    responsibles: next(Array.isArray(card.responsibles) ? card.responsibles : Array.isArray(card.responsable) ? card.responsable : []),
  });
  writeRowsOfCard(client, { uuid: String(cardUuid) }, (row) => rewrite(row));
  client.setQueriesData<{ pages?: Array<{ data?: Array<Record<string, unknown>> }> }>({ queryKey: ["allCards"] }, (data) =>
    data?.pages
      ? { ...data, pages: data.pages.map((page) => ({ ...page, data: page.data?.map((card) => (card.uuid === cardUuid || String(card.id) === String(cardUuid) ? rewrite(card) : card)) })) }
      : data,
  );
  client.setQueryData<{ card?: Record<string, unknown> }>(["cardDataV2", String(cardUuid)], (details) => (details?.card ? { ...details, card: rewrite(details.card) } : details));
}

/** The responsible people of a lead's card: up to three avatars, and a searchable list of the environment's members. */
export function WpResponsiblePicker({ contactId, responsableUsers, environmentId, disabled = false }: { contactId: Id | null | undefined; responsableUsers: WpPerson[]; environmentId: Id | null | undefined; disabled?: boolean }) {
  const { t } = useTranslation();
  const client = useQueryClient();
  const { enterprise } = useEnterpriseContext();
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const members = useQuery({ ...environmentMembersQuery(environmentId ?? null), enabled: open && Boolean(environmentId) });
  const keys = [whatsappKeys.contactPages(), ["allCards"]];
  const add = useAddCardResponsible(["inbox", "cardDataV2"], keys);
  const remove = useRemoveCardResponsible(["inbox", "cardDataV2"], keys);
  const busy = add.isPending || remove.isPending;
  const chosen = new Set(responsableUsers.map((person) => person.id));
  const shown = responsableUsers.slice(0, 3);

  const choose = (person: WpPerson) => {
    if (!contactId) return;
    setOpen(false);
    const removing = chosen.has(person.id);
    const variables = {
      userId: person.id,
      cardId: contactId,
      enterpriseId: enterprise?.id,
      onOptimisticUpdate: (queryClient: QueryClient) =>
        writeResponsibles(queryClient, contactId, (list) =>
          removing ? list.filter((entry) => personId(entry) !== person.id) : list.some((entry) => personId(entry) === person.id) ? list : [...list, { id: person.id, name: person.name, photo_url: person.photo_url ?? null, icon_color: person.icon_color ?? null }],
        ),
    };
    if (removing) {
      remove.mutate(variables, {
        onSuccess: () => toast.success(t("responsible_successfully_removed", "Responsável removido com sucesso")),
        onError: () => toast.error(t("error_removing_responsible", "Erro ao remover responsável.")),
      });
    } else {
      add.mutate(variables, {
        onSuccess: () => toast.success(t("responsible_allocated_successfully", "Responsável alocado a tarefa com sucesso!")),
        onError: () => toast.error(t("unable_to_add_person_responsible", "Não foi possível adicionar o responsável")),
      });
    }
    void client.invalidateQueries({ queryKey: whatsappKeys.contacts() });
  };

  const query = search.trim().toLowerCase();
  const people = (members.data ?? [])
    .map((member) => ({ id: member.user.id, name: member.user.name ?? "", icon_color: member.user.color ?? null, photo_url: member.user.profile_photo_path ?? null }))
    .filter((person) => query === "" || person.name.toLowerCase().includes(query));
  const names = responsableUsers.map((person) => person.name).join(", ");

  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger
        disabled={disabled || !contactId}
        aria-label={names || t("no_responsible", "Sem responsável")}
        title={names || t("no_responsible", "Sem responsável")}
        className="flex items-center -space-x-1.5"
        onClick={(event) => event.stopPropagation()}
        data-testid="wp-responsibles"
      >
        {shown.length === 0 ? (
          <UserRound className="size-4 text-muted-foreground" />
        ) : (
          shown.map((person) => (
            <span key={person.id} className="flex size-5 items-center justify-center rounded-full border border-background bg-sky-600 text-[9px] font-semibold text-white" style={person.icon_color ? { backgroundColor: person.icon_color } : undefined}>
              {wpInitials(person.name)}
            </span>
          ))
        )}
        {responsableUsers.length > 3 && <span className="pl-2 text-[10px] text-muted-foreground">+{responsableUsers.length - 3}</span>}
      </PopoverTrigger>
      <PopoverContent align="start" className="w-64 p-2" onClick={(event) => event.stopPropagation()}>
        <input className="mb-2 w-full rounded-md border px-2 py-1 text-sm" placeholder={t("search_text", "Pesquisar")} aria-label={t("search_text", "Pesquisar")} value={search} onChange={(event) => setSearch(event.target.value)} />
        {members.isLoading ? (
          <p className="p-2 text-xs text-muted-foreground">Carregando...</p>
        ) : people.length === 0 ? (
          <p className="p-2 text-xs text-muted-foreground">Nenhum usuário encontrado.</p>
        ) : (
          <ul className="max-h-60 overflow-y-auto">
            {people.map((person) => (
              <li key={person.id}>
                <button type="button" disabled={busy} className="flex w-full items-center gap-2 rounded px-2 py-1 text-left text-sm hover:bg-muted" onClick={() => choose(person)}>
                  <span className="flex-1 truncate">{person.name}</span>
                  {chosen.has(person.id) && <Check className="size-3.5" aria-label="responsável" />}
                </button>
              </li>
            ))}
          </ul>
        )}
      </PopoverContent>
    </Popover>
  );
}
