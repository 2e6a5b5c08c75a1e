import { BellOff, BellRing, Monitor, Smartphone } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "../../core/ui/cn";
import { Switch } from "../../core/ui/form-controls";
import { toast } from "../../core/ui/toast";
import { EmailNotificationSettings } from "../email/EmailNotificationSettings";
import { NotificationDiagnostics } from "../permission/NotificationDiagnostics";
import { ChannelLevelsSection } from "./ChannelLevelsSection";
import { DndScheduledConfirmDialog } from "./DndScheduledConfirmDialog";
import { DAY_KEYS, dndSummary } from "./dnd-summary";
import { defaultTimezone, type DndSchedule, type NotificationPreferences } from "./preference-records";
import { useNotificationPreferences, useUpdateNotificationPreferences, type PreferencesPatch } from "./preferences-api";
import { KeyedSaveQueue } from "./save-queue";
import { useDndToggle } from "./useDndToggle";

type Form = Pick<NotificationPreferences, "deliver_desktop" | "deliver_mobile" | "notify_whatsapp_leads"> & { dnd: DndSchedule };

const HOURS = Array.from({ length: 24 }, (_, h) => String(h).padStart(2, "0"));
const MINUTES = Array.from({ length: 12 }, (_, m) => String(m * 5).padStart(2, "0"));

function SwitchRow({ icon, label, description, checked, onChange, aria }: { icon: ReactNode; label: string; description: string; checked: boolean; onChange: (on: boolean) => void; aria?: string }) {
  return (
    <label className="flex items-center gap-3 py-2">
      <span className="text-muted-foreground">{icon}</span>
      <span className="min-w-0 flex-1">
        <span className="block text-sm font-medium">{label}</span>
        <span className="block text-xs text-muted-foreground">{description}</span>
      </span>
      <Switch checked={checked} onCheckedChange={onChange} aria-label={aria ?? label} />
    </label>
  );
}

function TimePicker({ label, value, disabled, onChange }: { label: string; value: string; disabled: boolean; onChange: (value: string) => void }) {
  const { t } = useTranslation();
  const [hour = "", minute = ""] = value ? value.split(":") : [];
  const set = (h: string, m: string) => onChange(`${h || "00"}:${m || "00"}`);
  const look = "rounded-md border bg-background px-2 py-1 text-sm disabled:opacity-50";
  return (
    <fieldset className="flex flex-col gap-1" aria-label={t("notification_prefs_select_time_aria", { defaultValue: "Escolher horário: {{label}}", label })} disabled={disabled}>
      <legend className="text-sm">{label}</legend>
      <span className="flex items-center gap-1">
        <select className={look} aria-label={t("notification_prefs_hour_aria", "Hora")} value={hour} onChange={(event) => set(event.target.value, minute)}>
          <option value="" disabled>
            --
          </option>
          {HOURS.map((h) => (
            <option key={h}>{h}</option>
          ))}
        </select>
        :
        <select className={look} aria-label={t("notification_prefs_minute_aria", "Minuto")} value={minute} onChange={(event) => set(hour, event.target.value)}>
          <option value="" disabled>
            --
          </option>
          {[...new Set([...MINUTES, ...(minute ? [minute] : [])])].sort().map((m) => (
            <option key={m}>{m}</option>
          ))}
        </select>
      </span>
    </fieldset>
  );
}

/** The profile's notifications tab: do-not-disturb, delivery, WhatsApp leads, the schedule and each chat's level. */
export function NotificationSettingsTab() {
  const { t } = useTranslation();
  const preferences = useNotificationPreferences();
  const update = useUpdateNotificationPreferences();
  const { effectiveDnd, isScheduledActive, toggle } = useDndToggle();
  const [confirmOff, setConfirmOff] = useState(false);
  const [form, setForm] = useState<Form | null>(null);
  const queue = useRef<KeyedSaveQueue<PreferencesPatch> | null>(null);
  const save = useRef(update.mutateAsync);
  useEffect(() => {
    save.current = update.mutateAsync;
  });

  // The stored values are taken once; later cache changes never overwrite what the user is editing.
  useEffect(() => {
    if (!preferences || form) return;
    // eslint-disable-next-line react-hooks/set-state-in-effect
    setForm({ deliver_desktop: preferences.deliver_desktop, deliver_mobile: preferences.deliver_mobile, notify_whatsapp_leads: preferences.notify_whatsapp_leads, dnd: preferences.dnd });
  }, [preferences, form]);

  if (!form) return <div className="p-6 text-sm text-muted-foreground">{t("loading", "Carregando…")}</div>;

  const queued = () =>
    (queue.current ??= new KeyedSaveQueue<PreferencesPatch>(
      (_key, patch) => save.current(patch),
      () => toast.error(t("preferences_update_error", "Erro ao atualizar preferências")),
    ));
  const changeMain = (patch: Partial<Form>) => {
    const next = { ...form, ...patch };
    setForm(next);
    queued().push("main", { deliver_desktop: next.deliver_desktop, deliver_mobile: next.deliver_mobile, notify_whatsapp_leads: next.notify_whatsapp_leads });
  };
  const changeDnd = (patch: Partial<DndSchedule>) => {
    const dnd = { ...form.dnd, ...patch };
    setForm({ ...form, dnd });
    const enabled = dnd.enabled && dnd.start !== "" && dnd.end !== "" && dnd.days.length > 0;
    queued().push("dnd", { dnd: { enabled, start: dnd.start, end: dnd.end, days: dnd.days, timezone: dnd.timezone || defaultTimezone() } });
  };
  const onDndSwitch = (on: boolean) => {
    if (on) void toggle(true);
    else if (isScheduledActive) setConfirmOff(true);
    else void toggle(false);
  };
  const scheduleOff = !form.dnd.enabled;

  return (
    <div className="flex max-w-2xl flex-col gap-8 p-6">
      <NotificationDiagnostics onRemedy={changeMain} />
      <SwitchRow
        icon={effectiveDnd ? <BellOff className="size-5 text-red-500" /> : <BellRing className="size-5" />}
        label={t("master_notifications_label", "Não Perturbe")}
        description={t("master_notifications_description", "Quando ativado, silencia notificações e sua presença em todo o site.")}
        aria={t("toggle_notifications", "Não Perturbe")}
        checked={effectiveDnd}
        onChange={onDndSwitch}
      />
      <DndScheduledConfirmDialog open={confirmOff} onOpenChange={setConfirmOff} onConfirm={() => void toggle(false)} />

      <section>
        <h3 className="font-semibold">{t("notif_delivery_title", "Canais de entrega")}</h3>
        <p className="mb-2 text-sm text-muted-foreground">{t("notif_delivery_subtitle", "Como você quer ser notificado")}</p>
        <SwitchRow
          icon={<Monitor className="size-5" />}
          label={t("deliver_desktop_label", "Notificações no desktop")}
          description={t("deliver_desktop_description", "Banner do sistema operacional para novas mensagens")}
          checked={form.deliver_desktop}
          onChange={(on) => changeMain({ deliver_desktop: on })}
        />
        <SwitchRow
          icon={<Smartphone className="size-5" />}
          label={t("deliver_mobile_label", "Notificações no celular")}
          description={t("deliver_mobile_description", "Push do aplicativo para novas mensagens")}
          checked={form.deliver_mobile}
          onChange={(on) => changeMain({ deliver_mobile: on })}
        />
      </section>

      <section>
        <h3 className="font-semibold">{t("notif_whatsapp_section_title", "Leads do WhatsApp")}</h3>
        <SwitchRow
          icon={<BellRing className="size-5" />}
          label={t("notify_whatsapp_leads_label", "Mensagens de leads no WhatsApp")}
          description={t("notify_whatsapp_leads_description", "Avisar quando um lead sob sua responsabilidade mandar mensagem")}
          checked={form.notify_whatsapp_leads}
          onChange={(on) => changeMain({ notify_whatsapp_leads: on })}
        />
      </section>

      <section className="flex flex-col gap-3">
        <div>
          <h3 className="font-semibold">{t("dnd_title", "Agendar Não Perturbe")}</h3>
          <p className="text-sm text-muted-foreground">{t("dnd_description", "Silencie as notificações em horários e dias escolhidos.")}</p>
        </div>
        <label className="flex items-center justify-between gap-3">
          <span className="text-sm font-medium">{t("dnd_enable", "Ativar o silêncio agendado")}</span>
          <Switch checked={form.dnd.enabled} onCheckedChange={(on) => changeDnd({ enabled: on })} aria-label={t("dnd_enable", "Ativar o silêncio agendado")} />
        </label>
        <div className={cn("flex flex-col gap-3", scheduleOff && "opacity-60")}>
          <p className="text-xs text-muted-foreground">{t("dnd_time_hint", "Horários no fuso {{zone}}.", { zone: form.dnd.timezone })}</p>
          <div className="flex gap-6">
            <TimePicker label={t("dnd_start_time", "Silenciar a partir das")} value={form.dnd.start} disabled={scheduleOff} onChange={(start) => changeDnd({ start })} />
            <TimePicker label={t("dnd_end_time", "Voltar a notificar às")} value={form.dnd.end} disabled={scheduleOff} onChange={(end) => changeDnd({ end })} />
          </div>
          <div>
            <p className="text-sm font-medium">{t("dnd_days_label", "Dias")}</p>
            <p className="text-xs text-muted-foreground">{t("dnd_days_hint", "Toque para escolher os dias.")}</p>
            <div className="mt-2 flex flex-wrap gap-1.5" role="group" aria-label={t("dnd_days_label", "Dias")}>
              {DAY_KEYS.map(([key, fallback], day) => {
                const on = form.dnd.days.includes(day);
                return (
                  <button
                    key={key}
                    type="button"
                    disabled={scheduleOff}
                    aria-pressed={on}
                    onClick={() => changeDnd({ days: on ? form.dnd.days.filter((d) => d !== day) : [...form.dnd.days, day].sort() })}
                    className={cn("rounded-full border px-3 py-1 text-xs disabled:opacity-50", on ? "border-transparent bg-primary text-primary-foreground" : "bg-background")}
                  >
                    {t(key, fallback)}
                  </button>
                );
              })}
            </div>
          </div>
          <p data-slot="dnd-summary" className="text-sm">
            {dndSummary(form.dnd.start, form.dnd.end, form.dnd.days)}
          </p>
        </div>
      </section>

      <ChannelLevelsSection />
      <EmailNotificationSettings />
    </div>
  );
}
