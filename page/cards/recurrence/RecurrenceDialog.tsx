// The dialog that sets a card's or template's recurrence, or, in draft mode,
// hands the rule back to its caller (task creation, template menu).
import { format, parseISO } from "date-fns";
import { CalendarDays, Repeat } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import {
  Button,
  Dialog,
  DialogContent,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Input,
  Label,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  cn,
  toast,
} from "../../core/ui";
import { Calendar } from "../../core/ui/calendar";
import { useRemoveRecurrence, useSaveRecurrence } from "./recurrence-api";
import { canSaveForm, clampInterval, clampMonthDay, clampQuantity, draftOf, initialForm, ruleOf } from "./recurrence-form";
import {
  RECURRENCE_FREQUENCIES,
  WEEKDAY_SHORT,
  describeRecurrence,
  infoFromForm,
  type RecurrenceCardType,
  type RecurrenceForm,
  type RecurrenceFrequency,
  type RecurrenceInfo,
} from "./recurrence-rule";
import { RecurrenceTimePicker } from "./RecurrenceTimePicker";

export interface RecurrenceDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  cardId?: number | null;
  cardType?: RecurrenceCardType;
  environmentId?: number | null;
  pipelineId?: number | null;
  requireEnvironment?: boolean;
  initialInfo?: RecurrenceInfo | null;
  isActive?: boolean;
  onSaved?: () => void;
  draft?: boolean;
  draftValue?: RecurrenceForm | null;
  onDraftSubmit?: (form: RecurrenceForm) => void;
}

const FREQUENCY_LABELS: Record<RecurrenceFrequency, [string, string]> = {
  daily: ["recurrence_daily_option", "Diariamente"],
  weekly: ["recurrence_weekly_option", "Semanalmente"],
  monthly: ["recurrence_monthly_option", "Mensalmente"],
  yearly: ["recurrence_yearly_option", "Anualmente"],
};
const UNITS: Record<RecurrenceFrequency, [string, string, string, string]> = {
  daily: ["recurrence_unit_day", "dia", "recurrence_unit_days", "dias"],
  weekly: ["recurrence_unit_week", "semana", "recurrence_unit_weeks", "semanas"],
  monthly: ["recurrence_unit_month", "mês", "recurrence_unit_months", "meses"],
  yearly: ["recurrence_unit_year", "ano", "recurrence_unit_years", "anos"],
};

function DateField({ label, value, onChange, notBefore }: { label: string; value?: string; onChange: (day?: string) => void; notBefore?: string }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const chosen = value ? parseISO(value) : undefined;
  return (
    <div className="flex flex-col gap-1.5">
      <Label>{label}</Label>
      <Popover open={open} onOpenChange={setOpen}>
        <PopoverTrigger asChild>
          <Button type="button" variant="outline" className={cn("justify-between font-normal", !chosen && "text-muted-foreground")}>
            {chosen ? format(chosen, "dd/MM/yyyy") : t("recurrence_date_placeholder", "dd/mm/aaaa")}
            <CalendarDays className="size-4" aria-hidden />
          </Button>
        </PopoverTrigger>
        <PopoverContent className="w-auto p-0" align="start">
          <Calendar
            mode="single"
            selected={chosen}
            defaultMonth={chosen ?? (notBefore ? parseISO(notBefore) : undefined)}
            disabled={notBefore ? { before: parseISO(notBefore) } : undefined}
            onSelect={(day: Date | undefined) => {
              onChange(day ? format(day, "yyyy-MM-dd") : undefined);
              setOpen(false);
            }}
          />
          <div className="border-t px-3 py-2 text-right">
            <button
              type="button"
              className="text-xs font-medium text-muted-foreground hover:text-foreground"
              onClick={() => {
                onChange(undefined);
                setOpen(false);
              }}
            >
              {t("clear", "Limpar")}
            </button>
          </div>
        </PopoverContent>
      </Popover>
    </div>
  );
}

/** The fields of the dialog; mounted each time it opens, so they start from the given rule. */
function RecurrenceFields(props: RecurrenceDialogProps) {
  const { t } = useTranslation();
  const tr = (key: string, fallback: string, values?: Record<string, unknown>) => t(key, { defaultValue: fallback, ...values });
  const { cardId, cardType = "card", environmentId, pipelineId, requireEnvironment = true, draft = false } = props;
  const [form, setForm] = useState<RecurrenceForm>(() => initialForm({ draft, draftValue: props.draftValue, info: props.initialInfo }));
  const save = useSaveRecurrence();
  const remove = useRemoveRecurrence();
  const busy = save.isPending || remove.isPending;
  const placementKnown = !!environmentId && !!pipelineId;
  const missingPlacement = requireEnvironment && !placementKnown;
  const summary = describeRecurrence(infoFromForm(form), tr);
  const set = (patch: Partial<RecurrenceForm>) => setForm((current) => ({ ...current, ...patch }));
  const close = () => props.onOpenChange(false);
  const unit = UNITS[form.frequency];

  const submit = () => {
    if (draft) {
      props.onDraftSubmit?.(draftOf(form));
      return close();
    }
    if (!cardId) return;
    if (missingPlacement) {
      toast.error(tr("recurrence_missing_env_pipeline", "A tarefa precisa de ambiente e pipeline para ser recorrente."));
      return;
    }
    save.mutate(ruleOf(form, { cardType, id: cardId, environmentId, pipelineId }), {
      onSuccess: () => {
        toast.success(tr("recurrence_saved", "Recorrência configurada com sucesso."));
        props.onSaved?.();
        close();
      },
      onError: () => toast.error(tr("recurrence_save_error", "Não foi possível salvar a recorrência.")),
    });
  };

  const disable = () => {
    if (!cardId) return;
    remove.mutate(
      { cardId, cardType },
      {
        onSuccess: () => {
          toast.success(tr("recurrence_disabled", "Recorrência desativada."));
          props.onSaved?.();
          close();
        },
        onError: () => toast.error(tr("recurrence_disable_error", "Não foi possível desativar a recorrência.")),
      },
    );
  };

  return (
    <>
      <DialogHeader>
        <DialogTitle className="flex items-center gap-2">
          <Repeat className="size-4" aria-hidden />
          {tr("recurrence_title", "Configurar recorrência")}
        </DialogTitle>
      </DialogHeader>
      {missingPlacement && !draft ? (
        <p role="status" className="rounded-md border border-yellow-300 bg-yellow-50 px-3 py-2 text-sm text-yellow-900 dark:bg-yellow-950 dark:text-yellow-100">
          {tr("recurrence_missing_env_pipeline", "A tarefa precisa de ambiente e pipeline para ser recorrente.")}
        </p>
      ) : null}
      <fieldset disabled={busy} className="grid gap-4">
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="recurrence-frequency">{tr("recurrence_frequency", "Frequência")}</Label>
          <Select value={form.frequency} onValueChange={(value) => set({ frequency: value as RecurrenceFrequency })}>
            <SelectTrigger id="recurrence-frequency" className="w-full">
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              {RECURRENCE_FREQUENCIES.map((frequency) => (
                <SelectItem key={frequency} value={frequency}>
                  {tr(...FREQUENCY_LABELS[frequency])}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </div>
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="recurrence-interval">{tr("recurrence_repeat_every", "Repetir a cada")}</Label>
          <div className="flex items-center gap-2">
            <Input
              id="recurrence-interval"
              type="number"
              min={1}
              className="w-20"
              value={form.interval}
              onChange={(event) => set({ interval: clampInterval(event.target.value) })}
            />
            <span className="text-sm text-muted-foreground">{form.interval > 1 ? tr(unit[2], unit[3]) : tr(unit[0], unit[1])}</span>
          </div>
        </div>
        {form.frequency === "weekly" ? (
          <div className="flex flex-col gap-1.5">
            <span className="text-sm font-medium">{tr("recurrence_on_days", "Nos dias")}</span>
            <div className="flex gap-1.5" role="group" aria-label={tr("recurrence_on_days", "Nos dias")}>
              {WEEKDAY_SHORT.map(([key, fallback], day) => {
                const on = (form.week_days ?? []).includes(day);
                return (
                  <button
                    key={key}
                    type="button"
                    aria-pressed={on}
                    onClick={() => {
                      const days = new Set(form.week_days ?? []);
                      if (on) days.delete(day);
                      else days.add(day);
                      set({ week_days: [...days].sort((a, b) => a - b) });
                    }}
                    className={cn(
                      "size-9 rounded-full border text-xs font-medium transition-colors",
                      on ? "border-vorn bg-vorn text-white" : "bg-background hover:bg-muted",
                    )}
                  >
                    {tr(key, fallback)}
                  </button>
                );
              })}
            </div>
          </div>
        ) : null}
        {form.frequency === "monthly" ? (
          <div className="flex flex-col gap-1.5">
            <Label htmlFor="recurrence-month-day">{tr("recurrence_day_of_month", "Dia do mês")}</Label>
            <Input
              id="recurrence-month-day"
              type="number"
              min={1}
              max={31}
              className="w-20"
              value={form.mouth_day ?? "1"}
              onChange={(event) => set({ mouth_day: clampMonthDay(event.target.value) })}
            />
          </div>
        ) : null}
        <div className="flex flex-col gap-1.5">
          <span className="text-sm font-medium">{tr("recurrence_time", "Horário")}</span>
          <RecurrenceTimePicker value={form.time} onChange={(time) => set({ time })} disabled={busy} />
        </div>
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="recurrence-quantity">{tr("recurrence_quantity", "Quantidade de cards")}</Label>
          <div className="flex items-center gap-2">
            <Input
              id="recurrence-quantity"
              type="number"
              min={1}
              max={50}
              className="w-20"
              value={form.quantity}
              onChange={(event) => set({ quantity: clampQuantity(event.target.value) })}
            />
            <span className="text-sm text-muted-foreground">
              {form.quantity > 1
                ? tr("recurrence_quantity_hint_plural", "cards iguais a cada execução")
                : tr("recurrence_quantity_hint_one", "card a cada execução")}
            </span>
          </div>
        </div>
        <div className="grid grid-cols-2 gap-3">
          <DateField label={tr("recurrence_start", "Início")} value={form.start_date} onChange={(start_date) => set({ start_date, ...(start_date && form.end_date && form.end_date < start_date ? { end_date: undefined } : {}) })} />
          <DateField label={tr("recurrence_end_optional", "Término (opcional)")} value={form.end_date} notBefore={form.start_date} onChange={(end_date) => set({ end_date })} />
        </div>
      </fieldset>
      {summary ? (
        <p data-slot="recurrence-summary" className="rounded-md bg-muted px-3 py-2 text-sm">
          <span className="font-medium">{tr("recurrence_summary_label", "Resumo:")}</span> {summary}
        </p>
      ) : null}
      <DialogFooter className="sm:justify-between">
        {props.isActive && !draft ? (
          <Button type="button" variant="destructive" onClick={disable} disabled={busy}>
            {tr("recurrence_disable", "Desativar")}
          </Button>
        ) : (
          <span />
        )}
        <div className="flex gap-2">
          <Button type="button" variant="outline" onClick={close} disabled={busy}>
            {tr("cancel", "Cancelar")}
          </Button>
          <Button type="button" onClick={submit} disabled={busy || !canSaveForm(form, draft || !requireEnvironment || placementKnown)}>
            {tr("save", "Salvar")}
          </Button>
        </div>
      </DialogFooter>
    </>
  );
}

export function RecurrenceDialog(props: RecurrenceDialogProps) {
  return (
    <Dialog open={props.open} onOpenChange={props.onOpenChange}>
      <DialogContent className="max-w-md" data-slot="recurrence-dialog">
        {props.open ? <RecurrenceFields {...props} /> : null}
      </DialogContent>
    </Dialog>
  );
}
