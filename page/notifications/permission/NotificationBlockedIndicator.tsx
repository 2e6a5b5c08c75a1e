import { BellOff } from "lucide-react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { useAuth } from "../../auth";
import { useOptionalEnterpriseContext } from "../../companies";
import { Tooltip, TooltipContent, TooltipTrigger } from "../../core/ui/tooltip";
import { isInDndSchedule } from "../preferences/dnd-schedule";
import { useNotificationPreferences } from "../preferences/preferences-api";
import { blockingHints, type HintKey } from "./blocking";
import { useNotificationPermission } from "./useNotificationPermission";

const HINT_DEFAULTS: Record<HintKey, string> = {
  os_denied_hint: "Ative as notificações nas configurações do navegador e do sistema.",
  os_default_hint: "O Vorn ainda não tem permissão para enviar notificações do sistema.",
  desktop_disabled_hint: "A entrega de notificações neste computador está desligada. Toque aqui para ativar \"Notificações no desktop\".",
  dnd_manual_hint: "Você está com o Não Perturbar ativado manualmente. Desligue no menu do seu perfil.",
  dnd_scheduled_hint: "Você está no horário agendado de Não Perturbar. Toque aqui para ajustar a janela.",
};

/** The title bar's crossed bell while anything keeps alerts from arriving; it leads to the notification settings. */
export function NotificationBlockedIndicator({ className }: { className?: string }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { user } = useAuth();
  const company = useOptionalEnterpriseContext()?.enterprise;
  const preferences = useNotificationPreferences();
  const permission = useNotificationPermission(true);
  if (permission === null) return null;
  const hints = blockingHints({
    permission,
    deliverDesktop: preferences?.deliver_desktop !== false,
    whatsappLeads: true,
    manualDnd: user?.dnd === true,
    scheduleOpen: preferences ? isInDndSchedule(preferences.dnd) : false,
  }).map((key) => t(`notifications.${key}`, HINT_DEFAULTS[key]));
  if (hints.length === 0) return null;

  const open = () => {
    if (company) void navigate(`/c/${company.uuid}/profile/profile-user?tab=notifications`);
  };
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <button type="button" data-slot="notification-blocked-indicator" aria-label={t("notifications.blocked_label", "Notificações bloqueadas")} onClick={open} className={className}>
          <BellOff className="size-4" aria-hidden="true" />
          <span className="absolute top-1 right-1 size-2 rounded-full bg-amber-400" aria-hidden="true" />
        </button>
      </TooltipTrigger>
      <TooltipContent side="bottom" className="max-w-xs text-left">
        {hints.length === 1 ? (
          hints[0]
        ) : (
          <ul className="list-disc space-y-1 pl-4">
            {hints.map((hint) => (
              <li key={hint}>{hint}</li>
            ))}
          </ul>
        )}
      </TooltipContent>
    </Tooltip>
  );
}
