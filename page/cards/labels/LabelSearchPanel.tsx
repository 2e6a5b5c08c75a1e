import { Check, Loader2, Plus, Tag } from "lucide-react";
import { useTranslation } from "../../core/translations";
import { Command, CommandEmpty, CommandGroup, CommandInput, CommandItem, CommandList } from "../../core/ui/command";
import { capitalise, normaliseLabelText, placementOfLabel, type LabelCardActive } from "./label-records";
import type { useCardLabels } from "./use-card-labels";

export interface LabelSearchPanelProps {
  logic: ReturnType<typeof useCardLabels>;
  placements: readonly LabelCardActive[];
  capitaliseNames: boolean;
}

/** The search field, the create button and the environment's labels with a check on those the card has. */
export function LabelSearchPanel({ logic, placements, capitaliseNames }: LabelSearchPanelProps) {
  const { t } = useTranslation();
  const { text, setText, labels, isLoading, isFetching, handleKeyDown, createFromText, toggleLabel } = logic;
  const typed = normaliseLabelText(text);
  const loading = isLoading || isFetching;
  const canCreate = typed !== "" && !loading && !labels.some((l) => normaliseLabelText(l.name).includes(typed));
  return (
    <Command data-slot="label-search">
      <CommandInput
        value={text}
        onValueChange={setText}
        onKeyDown={handleKeyDown}
        placeholder={t("enter_to_register_tag", "ENTER para cadastrar uma tag...")}
      />
      {canCreate ? (
        <button
          type="button"
          onClick={() => createFromText()}
          className="flex w-full items-center justify-between gap-2 px-3 py-2 text-left text-sm hover:bg-accent"
        >
          <span className="flex min-w-0 items-center gap-2">
            <Plus className="size-4 shrink-0" aria-hidden="true" />
            <span className="truncate">{t("create_new_label_named", { name: text.trim(), defaultValue: 'Criar nova etiqueta: "{{name}}"' })}</span>
          </span>
          <kbd className="rounded border px-1 text-[10px] text-gray-500">Enter</kbd>
        </button>
      ) : (
        <CommandEmpty>{t("no_tags_found", "Nenhuma tag encontrada.")}</CommandEmpty>
      )}
      <CommandList>
        <CommandGroup>
          {loading ? (
            <CommandItem disabled value="__loading">
              <Loader2 className="size-4 animate-spin" aria-hidden="true" />
              {t("load_ing", "Carregando...")}
            </CommandItem>
          ) : labels.length === 0 ? (
            <CommandItem disabled value="__none">
              {t("no_registered_tags", "Nenhuma tag cadastrada.")}
            </CommandItem>
          ) : (
            labels.map((label) => (
              <CommandItem key={label.id} value={`${label.name} ${label.id}`} onSelect={() => toggleLabel(label)}>
                <Tag className="size-4" style={{ color: label.color }} aria-hidden="true" />
                <span className="min-w-0 flex-1 truncate">{capitaliseNames ? capitalise(label.name) : label.name}</span>
                {placementOfLabel(label, placements) && <Check className="size-4" aria-label="ativa" />}
              </CommandItem>
            ))
          )}
        </CommandGroup>
      </CommandList>
    </Command>
  );
}
