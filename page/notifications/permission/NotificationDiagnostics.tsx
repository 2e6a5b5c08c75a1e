import { CheckCircle2, TriangleAlert } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useAuth } from "../../auth";
import { Button } from "../../core/ui/button";
import { invokeNative, isDesktop } from "../../desktop-bridge";
import { useNotificationContext } from "../alerts/NotificationProvider";
import { DndScheduledConfirmDialog } from "../preferences/DndScheduledConfirmDialog";
import { isInDndSchedule } from "../preferences/dnd-schedule";
import type { NotificationPreferences } from "../preferences/preference-records";
import { useNotificationPreferences } from "../preferences/preferences-api";
import { useDndToggle } from "../preferences/useDndToggle";
import { diagnosticItems, systemNotificationSettingsUrl, type DiagnosticKey } from "./blocking";
import { requestNotificationPermission, type PermissionState } from "./permission";
import { useNotificationPermission } from "./useNotificationPermission";

const WEB_DENIED_STEPS = [
  "Você já bloqueou as notificações deste site, e o navegador não deixa pedir de novo por aqui. Pra reativar:",
  "1. Clique no ícone ao lado do endereço do site (cadeado ou ajustes).",
  '2. Abra "Configurações do site" (ou "Permissões").',
  '3. Ache "Notificações" e mude para "Permitir".',
  "4. Recarregue esta página.",
].join("\n");

interface Item {
  key: DiagnosticKey;
  title: string;
  text: string;
  action?: { label: string; run: () => void };
}

export type DeliveryRemedy = Partial<Pick<NotificationPreferences, "deliver_desktop" | "notify_whatsapp_leads">>;

/**
 * The first card of the notification settings: what blocks alerts, with a
 * remedy for each, and a test. The delivery remedies go through the settings
 * form's own save, so its switches show them at once.
 */
export function NotificationDiagnostics({ onRemedy }: { onRemedy: (patch: DeliveryRemedy) => void }) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const preferences = useNotificationPreferences();
  const { isScheduledActive, toggle } = useDndToggle();
  const { sendTestNotification } = useNotificationContext();
  const permission: PermissionState = useNotificationPermission(false) ?? "unknown";
  const [confirmOff, setConfirmOff] = useState(false);
  const desktop = isDesktop();

  const permissionText = () => {
    if (desktop) {
      return permission === "denied"
        ? t("notif_diag.perm_desc_desktop_denied", "Você já bloqueou as notificações do Vorn, e o sistema não deixa pedir de novo por aqui. Abra as configurações de notificações do sistema e ative o Vorn manualmente.")
        : t("notif_diag.perm_desc_desktop", "O sistema operacional está bloqueando as notificações do Vorn. Permita o Vorn nas notificações do sistema.");
    }
    return permission === "denied"
      ? t("notif_diag.perm_desc_web_denied", WEB_DENIED_STEPS)
      : t("notif_diag.perm_desc_web", "O navegador está bloqueando as notificações. Clique em Permitir (ou libere nas configurações do site).");
  };
  const permissionAction = (): Item["action"] => {
    if (permission === "default") return { label: t("notif_diag.allow", "Permitir"), run: () => void requestNotificationPermission() };
    if (!desktop) return undefined;
    const url = systemNotificationSettingsUrl(navigator.userAgent);
    return { label: t("notif_diag.open_settings", "Abrir configurações"), run: () => void invokeNative("open_native_url", { url }).catch(() => false) };
  };
  const activate = t("notif_diag.activate", "Ativar");

  const build = (key: DiagnosticKey): Item => {
    switch (key) {
      case "permission":
        return { key, title: t("notif_diag.perm_title", "Notificações bloqueadas neste dispositivo"), text: permissionText(), action: permissionAction() };
      case "desktop":
        return {
          key,
          title: t("notif_diag.desktop_title", "Entrega no computador desligada"),
          text: t("notif_diag.desktop_desc", "A entrega de notificações neste computador está desligada."),
          action: { label: activate, run: () => onRemedy({ deliver_desktop: true }) },
        };
      case "whatsapp_leads":
        return {
          key,
          title: t("notif_diag.whatsapp_leads_title", "Leads do WhatsApp desativados"),
          text: t("notif_diag.whatsapp_leads_desc", "Você desligou o aviso de novas mensagens de lead do WhatsApp nas preferências pessoais."),
          action: { label: activate, run: () => onRemedy({ notify_whatsapp_leads: true }) },
        };
      case "dnd_sched":
        return {
          key,
          title: t("notif_diag.dnd_sched_title", "Você está no Não Perturbe agendado"),
          text: t("notif_diag.dnd_sched_desc", 'O horário de Não Perturbe está ativo agora, então os avisos ficam silenciados. Pra receber agora, ajuste a janela em "Agendar Não Perturbe" abaixo.'),
        };
      case "dnd_manual":
        return {
          key,
          title: t("notif_diag.dnd_manual_title", "Modo Não Perturbe ligado"),
          text: t("notif_diag.dnd_manual_desc", "O Não Perturbe está ligado manualmente."),
          action: { label: t("notif_diag.turn_off", "Desligar"), run: () => (isScheduledActive ? setConfirmOff(true) : void toggle(false)) },
        };
    }
  };

  const items = preferences
    ? diagnosticItems({
        permission,
        deliverDesktop: preferences.deliver_desktop,
        whatsappLeads: preferences.notify_whatsapp_leads,
        manualDnd: user?.dnd === true,
        scheduleOpen: isInDndSchedule(preferences.dnd),
      }).map(build)
    : [];

  return (
    <section data-slot="notification-diagnostics" className="rounded-xl border p-4">
      <h3 className="font-semibold">{t("notif_diag.title", "Diagnóstico de notificações")}</h3>
      <p className="mb-3 text-sm text-muted-foreground">{t("notif_diag.subtitle", "Não está recebendo avisos? Veja se tem algo bloqueando.")}</p>
      {items.length === 0 ? (
        <p className="flex items-center gap-2 text-sm text-green-600 dark:text-green-400">
          <CheckCircle2 className="size-4 shrink-0" aria-hidden="true" />
          {t("notif_diag.all_ok", "Nada bloqueando no Vorn. Se ainda assim não chega, verifique o modo Foco/Não Perturbe do seu sistema operacional.")}
        </p>
      ) : (
        <ul className="flex flex-col gap-2">
          {items.map((item) => (
            <li key={item.key} data-diagnostic={item.key} className="flex items-start gap-3 rounded-lg bg-amber-50 p-3 dark:bg-amber-950/30">
              <TriangleAlert className="mt-0.5 size-4 shrink-0 text-amber-500" aria-hidden="true" />
              <div className="min-w-0 flex-1">
                <p className="text-sm font-medium">{item.title}</p>
                <p className="text-xs whitespace-pre-line text-muted-foreground">{item.text}</p>
              </div>
              {item.action && (
                <Button size="sm" variant="outline" onClick={item.action.run}>
                  {item.action.label}
                </Button>
              )}
            </li>
          ))}
        </ul>
      )}
      <div className="mt-4 flex flex-col items-start gap-1">
        <Button size="sm" variant="secondary" onClick={() => void sendTestNotification()}>
          {t("notif_diag.test_btn", "Enviar notificação de teste")}
        </Button>
        <p className="text-xs text-muted-foreground">
          {t("notif_diag.test_hint", "Se o teste não aparecer (mesmo com tudo certo acima), é o Foco/Não Perturbe do próprio sistema operacional bloqueando.")}
        </p>
      </div>
      <DndScheduledConfirmDialog open={confirmOff} onOpenChange={setConfirmOff} onConfirm={() => void toggle(false)} />
    </section>
  );
}
