import { ChevronDown, Loader2, Mail, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useAuth } from "../../auth";
import { cn } from "../../core/ui/cn";
import { Collapsible, CollapsibleContent, CollapsibleTrigger } from "../../core/ui/disclosure";
import { Input, Label, Switch } from "../../core/ui/form-controls";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../core/ui/select";
import { toast } from "../../core/ui/toast";
import { KeyedSaveQueue } from "../preferences/save-queue";
import { useEmailNotificationPreferences, useUpdateEmailNotificationPreferences, type EmailPreferencesPatch } from "./email-api";
import { addressSavable, canAddTime, formFromRecord, payloadOf, reservedPeriod, withFixedPeriod, type EmailForm, type SaveKey } from "./email-form";
import { COLLAB_FIELDS, FIXED_PERIODS, SUMMARY_INTERVALS, SUMMARY_KINDS, TASK_LIMITS, WORK_FIELDS, type EmailFlag, type FixedPeriod } from "./email-records";

const FIELD_LABELS: Record<Exclude<EmailFlag, FixedPeriod>, string> = {
  summary_daily: "Resumo diário",
  summary_weekly: "Resumo semanal",
  summary_overdue: "Tarefas atrasadas",
  work_shared_with_me: "Compartilhado comigo",
  work_assigned_to_me: "Atribuído a mim",
  work_deadline_reached: "Prazo atingido",
  work_deadline_changed: "Prazo alterado",
  work_completed: "Concluído",
  collab_added_as_collaborator: "Adicionado como colaborador",
  collab_details_changed: "Detalhes alterados",
  collab_completed: "Concluído",
};
const INTERVAL_LABELS: Record<(typeof SUMMARY_INTERVALS)[number], [string, string]> = {
  30: ["notification_prefs_interval_30m", "A cada 30 minutos"],
  60: ["notification_prefs_interval_1h", "A cada 1 hora"],
  180: ["notification_prefs_interval_3h", "A cada 3 horas"],
  360: ["notification_prefs_interval_6h", "A cada 6 horas"],
};
const NO_INTERVAL = "none";

function FlagRow({ label, checked, disabled, onChange }: { label: string; checked: boolean; disabled?: boolean; onChange: (on: boolean) => void }) {
  return (
    <label className={cn("flex items-center justify-between gap-3 py-1.5 text-sm", disabled && "opacity-60")}>
      <span>{label}</span>
      <Switch checked={checked} disabled={disabled} onCheckedChange={onChange} aria-label={label} />
    </label>
  );
}

/** The last section of the notification settings: what the service e-mails, per company, saved at every change. */
export function EmailNotificationSettings() {
  const { t } = useTranslation();
  const { user } = useAuth();
  const { companyUuid, record, isLoading } = useEmailNotificationPreferences();
  const update = useUpdateEmailNotificationPreferences();
  const [filled, setFilled] = useState<{ company: string; form: EmailForm } | null>(null);
  // the newest form, read by every change so a quick second toggle never starts from a stale copy
  const latest = useRef<EmailForm | null>(null);
  const [timeInput, setTimeInput] = useState("");
  const [addressTouched, setAddressTouched] = useState(false);
  const save = useRef(update.mutateAsync);
  useEffect(() => {
    save.current = update.mutateAsync;
  });
  const queue = useRef<KeyedSaveQueue<{ companyUuid: string; patch: EmailPreferencesPatch }> | null>(null);

  useEffect(() => {
    if (!record || !companyUuid || filled?.company === companyUuid) return;
    const form = formFromRecord(record, user?.email);
    latest.current = form;
    // eslint-disable-next-line react-hooks/set-state-in-effect
    setFilled({ company: companyUuid, form });
    setTimeInput("");
    setAddressTouched(false);
  }, [record, companyUuid, filled?.company, user?.email]);

  const form = filled && filled.company === companyUuid ? filled.form : null;

  const change = (next: EmailForm, key: SaveKey | null) => {
    if (!filled) return;
    latest.current = next;
    setFilled({ company: filled.company, form: next });
    if (!key) return;
    queue.current ??= new KeyedSaveQueue((_key, payload) => save.current(payload), () => toast.error(t("preferences_update_error", "Erro ao atualizar preferências")));
    queue.current.push(`${filled.company}:${key}`, { companyUuid: filled.company, patch: payloadOf(key, next) });
  };
  const current = () => latest.current as EmailForm;
  const setFlag = (field: EmailFlag, on: boolean, key: SaveKey) => change({ ...current(), [field]: on }, key);

  const reserved = form ? reservedPeriod(form, timeInput) : undefined;
  const addTime = () => {
    const now = current();
    if (!canAddTime(now, timeInput)) return;
    change({ ...now, summary_times: [...now.summary_times, timeInput] }, "summary");
    setTimeInput("");
  };
  const switchPeriod = (field: FixedPeriod, on: boolean) => {
    const now = current();
    const time = FIXED_PERIODS.find((period) => period.field === field)?.time;
    if (on && timeInput === time) setTimeInput("");
    change(withFixedPeriod(now, field, on), "summary");
  };
  const addressInvalid = form !== null && addressTouched && !addressSavable(form.address);

  return (
    <Collapsible defaultOpen asChild>
      <section data-slot="email-notification-settings" className="flex flex-col gap-3">
        <CollapsibleTrigger className="group flex items-start justify-between gap-3 text-left">
          <span>
            <h3 className="font-semibold">{t("email_notifications_title", "Notificações por e-mail")}</h3>
            <p className="text-sm text-muted-foreground">{t("email_notifications_description", "Escolha quais alertas você quer receber.")}</p>
          </span>
          <ChevronDown className="mt-1 size-4 transition-transform group-data-[state=open]:rotate-180" aria-hidden="true" />
        </CollapsibleTrigger>
        <CollapsibleContent className="flex flex-col gap-5">
          {!form ? (
            isLoading || companyUuid ? <Loader2 className="size-5 animate-spin text-muted-foreground" aria-label={t("loading", "Carregando…")} /> : null
          ) : (
            <>
              <div className="flex flex-col gap-1.5">
                <Label htmlFor="notification-email">{t("notification_email", "E-mail para Notificações")}</Label>
                <Input
                  id="notification-email"
                  type="email"
                  inputMode="email"
                  autoComplete="email"
                  placeholder={t("email_placeholder", "voce@empresa.com.br")}
                  value={form.address}
                  aria-invalid={addressInvalid || undefined}
                  onChange={(event) => {
                    const next = { ...current(), address: event.target.value };
                    change(next, addressSavable(next.address) ? "general" : null);
                  }}
                  onBlur={() => setAddressTouched(true)}
                />
                {addressInvalid && <p className="text-xs text-destructive">{t("enter_a_valid_email", "Digite um e-mail válido!")}</p>}
              </div>

              <div className="flex flex-col gap-1.5">
                <Label>{t("email_item_limit", "Limite de itens no e-mail")}</Label>
                <Select value={String(form.email_task_limit)} onValueChange={(value) => change({ ...current(), email_task_limit: Number(value) }, "general")}>
                  <SelectTrigger className="w-48" aria-label={t("email_item_limit", "Limite de itens no e-mail")}>
                    <SelectValue placeholder={t("select_limit", "Selecione o limite")} />
                  </SelectTrigger>
                  <SelectContent>
                    {TASK_LIMITS.map((limit) => (
                      <SelectItem key={limit} value={String(limit)}>
                        {limit} {t("items_text", "Itens")}
                      </SelectItem>
                    ))}
                  </SelectContent>
                </Select>
              </div>

              <fieldset className="flex flex-col">
                <legend className="text-sm font-semibold">{t("pref_group_summary", "Resumos")}</legend>
                {SUMMARY_KINDS.map((field) => (
                  <FlagRow key={field} label={t(`pref_${field}`, FIELD_LABELS[field])} checked={form[field]} onChange={(on) => setFlag(field, on, "summary")} />
                ))}
                <SummarySchedule
                  form={form}
                  timeInput={timeInput}
                  reservedLabel={reserved ? t(reserved.key, reserved.label) : null}
                  onInterval={(interval) => change({ ...current(), summary_interval: interval }, "summary")}
                  onPeriod={switchPeriod}
                  onTimeInput={setTimeInput}
                  onAdd={addTime}
                  onRemove={(time) => change({ ...current(), summary_times: current().summary_times.filter((t) => t !== time) }, "summary")}
                />
              </fieldset>

              {(
                [
                  ["work", "Trabalho", WORK_FIELDS],
                  ["collab", "Colaboração", COLLAB_FIELDS],
                ] as const
              ).map(([group, title, fields]) => (
                <fieldset key={group} className="flex flex-col" data-group={group}>
                  <legend className="text-sm font-semibold">{t(`pref_group_${group}`, title)}</legend>
                  {fields.map((field) => (
                    <FlagRow key={field} label={t(`pref_${field}`, FIELD_LABELS[field])} checked={form[field]} onChange={(on) => setFlag(field, on, group)} />
                  ))}
                </fieldset>
              ))}
            </>
          )}
        </CollapsibleContent>
      </section>
    </Collapsible>
  );
}

interface ScheduleProps {
  form: EmailForm;
  timeInput: string;
  reservedLabel: string | null;
  onInterval: (interval: number | null) => void;
  onPeriod: (field: FixedPeriod, on: boolean) => void;
  onTimeInput: (time: string) => void;
  onAdd: () => void;
  onRemove: (time: string) => void;
}

function SummarySchedule({ form, timeInput, reservedLabel, onInterval, onPeriod, onTimeInput, onAdd, onRemove }: ScheduleProps) {
  const { t } = useTranslation();
  const disabled = !SUMMARY_KINDS.some((field) => form[field]);
  return (
    <fieldset disabled={disabled} data-slot="summary-schedule" className={cn("mt-2 flex flex-col gap-4 rounded-lg border p-3", disabled && "opacity-60")}>
      <legend className="px-1 text-sm font-medium">{t("summary_schedule_when_label", "Quando enviar")}</legend>
      <div className="flex flex-col gap-1">
        <Label>{t("summary_interval_label", "Atualizações recorrentes")}</Label>
        <p className="text-xs text-muted-foreground">{t("summary_interval_description", "Repita o resumo ao longo do dia.")}</p>
        <Select disabled={disabled} value={form.summary_interval === null ? NO_INTERVAL : String(form.summary_interval)} onValueChange={(value) => onInterval(value === NO_INTERVAL ? null : Number(value))}>
          <SelectTrigger className="w-56" aria-label={t("summary_interval_label", "Atualizações recorrentes")}>
            <SelectValue />
          </SelectTrigger>
          <SelectContent>
            <SelectItem value={NO_INTERVAL}>{t("notification_prefs_interval_none", "Não repetir")}</SelectItem>
            {SUMMARY_INTERVALS.map((minutes) => (
              <SelectItem key={minutes} value={String(minutes)}>
                {t(INTERVAL_LABELS[minutes][0], INTERVAL_LABELS[minutes][1])}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </div>
      <div className="flex flex-col">
        <p className="text-sm font-medium">{t("summary_fixed_times_label", "Horários fixos")}</p>
        <p className="text-xs text-muted-foreground">{t("summary_fixed_times_description", "Receba o resumo nestes horários.")}</p>
        {FIXED_PERIODS.map((period) => (
          <FlagRow key={period.field} label={t(period.key, period.label)} checked={form[period.field]} disabled={disabled} onChange={(on) => onPeriod(period.field, on)} />
        ))}
      </div>
      <div className="flex flex-col gap-1.5">
        <p className="text-sm font-medium">{t("summary_custom_times_label", "Horários personalizados")}</p>
        <p className="text-xs text-muted-foreground">{t("summary_custom_times_description", "Adicione outros horários para receber o resumo.")}</p>
        <div className="flex items-center gap-2">
          <Input
            type="time"
            step={60}
            className="w-32"
            aria-label={t("summary_custom_times_label", "Horários personalizados")}
            value={timeInput}
            onChange={(event) => onTimeInput(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter") {
                event.preventDefault();
                onAdd();
              }
            }}
          />
          <button type="button" onClick={onAdd} disabled={disabled || !canAddTime(form, timeInput)} className="rounded-full border px-3 py-1 text-sm disabled:opacity-50">
            {t("add_time", "Adicionar horário")}
          </button>
        </div>
        {reservedLabel && <p className="text-xs text-amber-600">{t("summary_reserved_time_warning", { defaultValue: "Esse horário já está definido em {{label}}.", label: reservedLabel })}</p>}
        {form.summary_times.length > 0 && (
          <ul className="flex flex-wrap gap-1.5" aria-label={t("summary_custom_times_label", "Horários personalizados")}>
            {form.summary_times.map((time) => (
              <li key={time} className="flex items-center gap-1 rounded-full bg-muted px-2.5 py-0.5 text-sm">
                <Mail className="size-3" aria-hidden="true" />
                {time}
                <button type="button" aria-label={t("remove_time", { defaultValue: "Remover {{time}}", time })} onClick={() => onRemove(time)} className="rounded-full hover:bg-background">
                  <X className="size-3" aria-hidden="true" />
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </fieldset>
  );
}
