import { useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useDialog } from "../../core/boot/dialog-context";
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Input } from "../../core/ui";
import { useEnterpriseContext, useEnterpriseMembers } from "../../companies";
import { useEnvironmentContext } from "../../environments";
import { ChoiceList } from "./ChoiceList";
import { useSaveWpSetting } from "./useSaveWpSetting";
import { choosesPeople, DISTRIBUTION_TYPES, readWpSettings, updateEnvironmentDistribution, type DistributionType } from "./wp-settings";
import { DISTRIBUTION_CHOICES } from "./wp-settings-texts";

export const WP_DISTRIBUTION_DIALOG = "environment-wp-distribution";

interface Choice {
  type: DistributionType;
  users: number[];
}

/** How new WhatsApp leads of the environment are handed out. */
export function WpDistributionDialog() {
  const { activeDialog } = useDialog();
  // The body mounts on each opening, so it starts from the environment's current values.
  return activeDialog === WP_DISTRIBUTION_DIALOG ? <DistributionDialogBody /> : null;
}

function DistributionDialogBody() {
  const { t } = useTranslation();
  const { closeDialog } = useDialog();
  const { environment } = useEnvironmentContext();
  const [type, setType] = useState<DistributionType>(() => readWpSettings(environment).distribution);
  const [users, setUsers] = useState<number[]>(() => readWpSettings(environment).selectedUsers);
  const save = useSaveWpSetting<Choice>(
    (id, choice) => updateEnvironmentDistribution(id, choice.type, choice.users),
    (choice) => ({ wp_distribution_type: choice.type, wp_selected_users: choosesPeople(choice.type) ? choice.users : [] }),
    t("wp_distribution_saved", "Distribuição de atendimento atualizada."),
  );

  return (
    <Dialog open onOpenChange={(next) => !next && !save.isPending && closeDialog()}>
      <DialogContent className="max-w-lg">
        <DialogHeader>
          <DialogTitle>{t("wp_distribution_title", "Distribuição automática de atendimentos")}</DialogTitle>
          <DialogDescription>
            {t("wp_distribution_dialog_description", "Defina como os leads recebidos pelo WhatsApp serão distribuídos entre os responsáveis.")}
          </DialogDescription>
        </DialogHeader>
        <ChoiceList
          name="wp-distribution"
          value={type}
          disabled={save.isPending}
          onChange={setType}
          choices={DISTRIBUTION_TYPES.map((value) => ({
            value,
            label: t(DISTRIBUTION_CHOICES[value].key, DISTRIBUTION_CHOICES[value].label),
            description: DISTRIBUTION_CHOICES[value].description,
          }))}
        />
        {choosesPeople(type) && <PeoplePicker chosen={users} onChange={setUsers} />}
        <DialogFooter>
          <Button variant="outline" disabled={save.isPending} onClick={() => closeDialog()}>
            {t("cancel_text", "Cancelar")}
          </Button>
          <Button disabled={save.isPending} onClick={() => save.mutate({ type, users })}>
            {save.isPending ? t("saving_text", "Salvando...") : t("save_text", "Salvar")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}

/** The chosen people as chips, and a search over the company's members that toggles them. */
function PeoplePicker({ chosen, onChange }: { chosen: number[]; onChange: (users: number[]) => void }) {
  const { enterprise } = useEnterpriseContext();
  const members = useEnterpriseMembers(enterprise?.id);
  const [search, setSearch] = useState("");
  const [listOpen, setListOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const people = useMemo(() => (members.data ?? []).filter((member) => !member.removed_at).map((member) => member.user), [members.data]);
  const byId = new Map(people.map((person) => [person.id, person]));
  const needle = search.trim().toLowerCase();
  const matches = people.filter((person) => `${person.name ?? ""} ${person.email ?? ""}`.toLowerCase().includes(needle));
  const toggle = (id: number) => onChange(chosen.includes(id) ? chosen.filter((other) => other !== id) : [...chosen, id]);

  useEffect(() => {
    if (!listOpen) return;
    const close = (event: PointerEvent) => {
      if (!box.current?.contains(event.target as Node)) setListOpen(false);
    };
    document.addEventListener("pointerdown", close);
    return () => document.removeEventListener("pointerdown", close);
  }, [listOpen]);

  return (
    <div ref={box} className="relative flex flex-col gap-2">
      <ul className="flex flex-wrap gap-1" aria-label="Pessoas escolhidas">
        {chosen.map((id) => (
          <li key={id} className="flex items-center gap-1 rounded-full bg-muted px-2 py-0.5 text-xs">
            {byId.get(id)?.name ?? `#${id}`}
            <button type="button" aria-label={`Remover ${byId.get(id)?.name ?? id}`} onClick={() => toggle(id)}>
              ×
            </button>
          </li>
        ))}
      </ul>
      <Input
        placeholder="Adicionar responsáveis"
        aria-label="Adicionar responsáveis"
        value={search}
        onFocus={() => setListOpen(true)}
        onChange={(event) => {
          setSearch(event.target.value);
          setListOpen(true);
        }}
      />
      {listOpen && (
        <ul role="listbox" aria-label="Membros" className="absolute top-full z-10 mt-1 max-h-48 w-full overflow-y-auto rounded-md border bg-popover p-1 shadow">
          {matches.length === 0 ? (
            <li className="p-2 text-sm text-muted-foreground">Nenhum membro encontrado</li>
          ) : (
            matches.map((person) => (
              <li
                key={person.id}
                role="option"
                aria-selected={chosen.includes(person.id)}
                className="cursor-pointer rounded px-2 py-1 text-sm hover:bg-muted aria-selected:font-semibold"
                onClick={() => toggle(person.id)}
              >
                {chosen.includes(person.id) ? "✓ " : ""}
                {person.name ?? person.email}
              </li>
            ))
          )}
        </ul>
      )}
    </div>
  );
}
