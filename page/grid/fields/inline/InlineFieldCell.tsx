// A custom field's value of one card as a compact cell, for the tables that
// show one field per column (the subtask table, the list view). A cell saves
// only a change; date-time is written as the service writes it, a relation
// with the content "null", a select as its option's id.
import { useQuery } from "@tanstack/react-query";
import { format } from "date-fns";
import { Lock } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useDebounce } from "../../../core/hooks";
import { cn, Popover, PopoverContent, PopoverTrigger, toast } from "../../../core/ui";
import { Calendar } from "../../../core/ui/calendar";
import { AddButton, Empty, FieldEditor, RelationChip, type SaveChange } from "../details/FieldEditors";
import { searchCardsLight } from "../input-api";
import type { InputCard, InputContent } from "../input-records";
import { hasValue } from "../input-types";
import { saveInputValue } from "../input-writes";
import { parseStoredMoment, showMoment, writeServerMoment } from "../moment-parse";
import { valueInInputs } from "./inline-value";

export interface InlineFieldCellProps {
  field: InputCard;
  /** The card's `inputs` list. */
  inputs: unknown;
  card: { id: number; uuid: string | null };
  canEdit: boolean;
  /** After the service took a change. */
  onSaved?: () => void;
  className?: string;
  /** The cell's `data-slot`, for the table it sits in. */
  slot?: string;
}

/**
 * One card's value of one field, edited in place: a date-time or a relation
 * with the table's own compact pickers, other types with the details' editors.
 * The value saved shows at once and stays until the card's list is read again.
 */
export function InlineFieldCell({ field, inputs, card, canEdit, onSaved, className, slot = "inline-field-cell" }: InlineFieldCellProps) {
  const { t, i18n } = useTranslation();
  const stored = valueInInputs(inputs, field);
  const serialised = JSON.stringify(stored);
  const [value, setValue] = useState(stored);
  const [read, setRead] = useState(serialised);
  if (read !== serialised) {
    setRead(serialised);
    setValue(stored);
  }
  const editable = canEdit && !value.read_only;

  const save = async (change: SaveChange) => {
    if (field.type === "select" && change.optionId && change.optionId === value.option_select_id) return;
    const before = value;
    setValue({
      ...value,
      content: change.value.trim() || "null",
      option_select_id: change.optionId ?? null,
      option_select: change.optionId ? { content: change.optionText ?? "", color: change.optionColor ?? null } : null,
      relation_card_id: change.relationCardId ?? null,
      relation_card: change.relationCardId ? { title: change.relationTitle ?? "", uuid: null } : null,
      currency_code: change.currencyCode ?? value.currency_code,
      country_code: change.countryCode ?? value.country_code,
    });
    try {
      await saveInputValue({ ...change, field, card, contentId: value.id, language: i18n.language || "pt-BR" });
      toast.success(t("success_update_input", { defaultValue: "Campo atualizado com sucesso" }));
      onSaved?.();
    } catch {
      setValue(before);
      toast.error(t("error_update_input", { defaultValue: "Erro ao atualizar campo" }));
    }
  };

  const common = { field, value, editable, onSave: save };
  return (
    <span data-slot={slot} data-field={field.name} className={cn("flex min-w-0 items-center overflow-hidden", className)}>
      {value.read_only && <Lock aria-label={t("read_only_field", { defaultValue: "Somente leitura" })} className="size-3 shrink-0 text-muted-foreground" />}
      {field.type === "datetime-local" ? (
        <DateTimeCell {...common} />
      ) : field.type === "relation" ? (
        <RelationCell {...common} />
      ) : field.type === "file" ? (
        <span className="truncate">{hasValue(value.content) ? value.content : <Empty />}</span>
      ) : (
        <FieldEditor {...common} files={[]} card={card} modal={false} onFocusChange={() => undefined} onFilesChange={() => undefined} />
      )}
    </span>
  );
}

interface EditorProps {
  field: InputCard;
  value: InputContent;
  editable: boolean;
  onSave: (change: SaveChange) => Promise<void>;
}

/** A day and a time, saved in the service's form when the popover closes, if they changed. */
function DateTimeCell({ field, value, editable, onSave }: EditorProps) {
  const { t } = useTranslation();
  const stored = parseStoredMoment(hasValue(value.content) ? value.content : "");
  const [open, setOpen] = useState(false);
  const [day, setDay] = useState<Date | null>(stored);
  const [time, setTime] = useState(stored ? format(stored, "HH:mm") : "00:00");
  const change = (next: boolean) => {
    if (next) {
      setDay(stored);
      setTime(stored ? format(stored, "HH:mm") : "00:00");
    } else if (day) {
      const [h = 0, m = 0] = time.split(":").map(Number);
      const moment = new Date(day.getFullYear(), day.getMonth(), day.getDate(), h, m, 0);
      if (!stored || moment.getTime() !== stored.getTime()) void onSave({ value: writeServerMoment(moment) });
    }
    setOpen(next);
  };
  return (
    <Popover open={open} onOpenChange={change}>
      <PopoverTrigger asChild>
        <button type="button" aria-label={field.name} disabled={!editable} className="truncate rounded px-1 hover:bg-muted">
          {showMoment(value.content) || <Empty />}
        </button>
      </PopoverTrigger>
      <PopoverContent className="w-auto p-2" align="end">
        <Calendar mode="single" selected={day ?? undefined} defaultMonth={day ?? undefined} onSelect={(picked) => picked && setDay(picked)} />
        <label className="flex items-center justify-between gap-2 px-1 text-sm">
          {t("hour", { defaultValue: "Hora" })}
          <input type="time" aria-label={t("hour", { defaultValue: "Hora" })} className="rounded border px-1" value={time} onChange={(e) => setTime(e.target.value || "00:00")} />
        </label>
      </PopoverContent>
    </Popover>
  );
}

/** The related card, searched by the board's light card search 300 ms after typing. */
function RelationCell({ field, value, editable, onSave }: EditorProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const settled = useDebounce(search, 300);
  const environmentId = field.relation_environment_id ?? 0;
  const results = useQuery({
    queryKey: ["subtask-relation-cards", environmentId, settled],
    queryFn: () => searchCardsLight(settled, environmentId, 1),
    enabled: open && environmentId > 0,
  });
  const cards = results.data ?? [];
  return (
    <span className="flex min-w-0 items-center gap-1">
      <RelationChip value={value} onClear={editable ? () => void onSave({ value: "", relationCardId: null }) : undefined} />
      {editable && (
        <Popover
          open={open}
          onOpenChange={(next) => {
            setOpen(next);
            if (!next) setSearch("");
          }}
        >
          <PopoverTrigger asChild>
            <button type="button" aria-label={field.name}>
              {value.relation_card_id ? null : <AddButton disabled={false} />}
            </button>
          </PopoverTrigger>
          <PopoverContent className="w-72 p-2" align="end">
            <input
              autoFocus
              data-slot="inline-relation-search"
              className="mb-2 h-8 w-full rounded border px-2 text-sm"
              placeholder={t("search_placeholder", { defaultValue: "Pesquise..." })}
              value={search}
              onChange={(e) => setSearch(e.target.value)}
            />
            <div className="flex max-h-56 flex-col overflow-y-auto">
              {cards.map((c) => (
                <button
                  key={c.id}
                  type="button"
                  data-slot="inline-relation-result"
                  className="flex flex-col items-start rounded px-2 py-1 text-left text-sm hover:bg-muted"
                  onClick={() => {
                    setOpen(false);
                    setSearch("");
                    void onSave({ value: "null", relationCardId: c.id, relationEnvironmentId: environmentId, relationTitle: c.title });
                  }}
                >
                  <span className="w-full truncate font-medium">{c.title || t("untitled_task", { defaultValue: "Tarefa sem título" })}</span>
                  <span className="w-full truncate text-xs text-muted-foreground">{c.pipeline}</span>
                </button>
              ))}
              {results.isFetching && <span className="px-2 py-1 text-xs text-muted-foreground">{t("loading", { defaultValue: "Carregando..." })}</span>}
              {!results.isFetching && cards.length === 0 && <span className="px-2 py-1 text-xs text-muted-foreground">{t("no_relation_found", { defaultValue: "Nenhuma relação encontrada." })}</span>}
            </div>
          </PopoverContent>
        </Popover>
      )}
      {!editable && !value.relation_card_id && <Empty />}
    </span>
  );
}
