import { useQuery } from "@tanstack/react-query";
import { Check, UserX, X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { UserAvatar } from "../../core/components";
import { cn, toast } from "../../core/ui";
import { environmentMembersQuery, type EnvironmentMember } from "../../environments";
import { distributionOptions, needsPeople, samePerson, type ChosenPerson } from "../model/wizard-state";
import { ChoiceCard, StepHeading } from "./builder-parts";
import type { StepProps } from "./step-props";

const personOf = (member: EnvironmentMember): ChosenPerson => ({
  id: Number(member.user.id),
  name: member.user.name ?? "",
  email: member.user.email ?? "",
  color: member.user.color ?? null,
  photo: member.user.profile_photo_path ?? null,
});

const avatarUser = (person: ChosenPerson) => ({ id: person.id, name: person.name, email: person.email, color: person.color, profile_photo_path: person.photo });

/** Step 2: how the new cards are handed out, and to whom. */
export function FormPermissionsStep({ state, dispatch, choices, setChoices }: StepProps) {
  const { t } = useTranslation();
  const members = useQuery({ ...environmentMembersQuery(state.selectedEnvironmentId), enabled: state.selectedEnvironmentId !== null }).data ?? [];
  const [search, setSearch] = useState("");
  const [open, setOpen] = useState(false);
  const needle = search.toLowerCase();
  // only people with an e-mail are offered, found by it
  const offered = members.map(personOf).filter((person) => person.email !== "" && person.email.toLowerCase().includes(needle));

  const pick = (person: ChosenPerson) => {
    if (choices.people.some((chosen) => samePerson(chosen, person))) {
      toast.error(t("responsible_is_already_allocated", "O responsável já está alocado a tarefa."));
      return;
    }
    setChoices((current) => ({ ...current, people: [...current.people, person] }));
    setSearch("");
    setOpen(false);
  };

  return (
    <section data-slot="form-permissions-step">
      <StepHeading title={t("permissios_text", "Permissões")} description={t("step2_permissions_description", "Defina como os leads recebidos serão distribuídos entre os responsáveis.")} />
      <div role="radiogroup" className="flex max-w-2xl flex-col gap-3">
        {distributionOptions.map((option) => {
          const selected = state.selectedRadio === option.key;
          return (
            <ChoiceCard key={option.key} selected={selected} label={t(option.labelKey, option.label)} onSelect={() => dispatch({ type: "SET_SELECTED_RADIO", value: option.key })}>
              <div className="flex items-start gap-3 pr-6">
                <span className={cn("mt-0.5 size-4 shrink-0 rounded-full border-2", selected ? "border-primary bg-primary" : "border-muted-foreground/40")} aria-hidden />
                <div className="min-w-0 flex-1">
                  <p className="font-semibold">{t(option.labelKey, option.label)}</p>
                  <p className="text-sm text-muted-foreground">{t(option.descKey, option.desc)}</p>
                  {selected && needsPeople(option.key) && (
                    <div className="mt-3" data-slot="people-picker" onClick={(event) => event.stopPropagation()} onKeyDown={(event) => event.stopPropagation()}>
                      <div className="flex flex-wrap items-center gap-1.5 rounded-md border bg-background p-1.5">
                        {choices.people.map((person) => (
                          <span key={person.id} data-slot="people-chip" className="inline-flex items-center gap-1 rounded-full bg-muted py-0.5 pl-0.5 pr-1.5 text-xs">
                            <UserAvatar user={avatarUser(person)} size="xs" skipIdentityLookup />
                            <span className="max-w-28 truncate">{person.name || person.email}</span>
                            <button
                              type="button"
                              aria-label={t("remove_text", "Remover")}
                              onClick={() => setChoices((current) => ({ ...current, people: current.people.filter((chosen) => !samePerson(chosen, person)) }))}
                            >
                              <X className="size-3" />
                            </button>
                          </span>
                        ))}
                        <input
                          className="min-w-32 flex-1 bg-transparent px-1 text-sm outline-none"
                          placeholder={t("add_responsibles", "Adicionar responsáveis")}
                          value={search}
                          onChange={(event) => setSearch(event.target.value)}
                          onFocus={() => setOpen(true)}
                        />
                      </div>
                      {open && (
                        <ul role="listbox" className="mt-1 max-h-52 overflow-y-auto rounded-md border bg-popover p-1">
                          {offered.map((person) => {
                            const chosen = choices.people.some((entry) => samePerson(entry, person));
                            return (
                              <li key={person.id} role="option" aria-selected={chosen}>
                                <button type="button" className="flex w-full items-center gap-2 rounded px-2 py-1.5 text-left text-sm hover:bg-accent" onClick={() => pick(person)}>
                                  <UserAvatar user={avatarUser(person)} size="sm" skipIdentityLookup />
                                  <span className="min-w-0 flex-1">
                                    <span className="block truncate font-medium">{person.name}</span>
                                    <span className="block truncate text-xs text-muted-foreground">{person.email}</span>
                                  </span>
                                  {chosen && <Check className="size-4 text-primary" />}
                                </button>
                              </li>
                            );
                          })}
                          {offered.length === 0 && (
                            <li className="flex items-center gap-2 px-2 py-3 text-sm text-muted-foreground">
                              <UserX className="size-4" />
                              {t("no_responsibles_found", "Nenhum responsável encontrado.")}
                            </li>
                          )}
                        </ul>
                      )}
                    </div>
                  )}
                </div>
              </div>
            </ChoiceCard>
          );
        })}
      </div>
    </section>
  );
}
