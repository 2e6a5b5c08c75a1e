import { AtSign, Bell, BellOff, Check } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "../../core/ui/button";
import { cn } from "../../core/ui/cn";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui/dropdown-menu";
import type { NotificationLevel } from "./preference-records";

export interface NotificationLevelBellProps {
  level: NotificationLevel;
  kind: string | undefined;
  onLevelChange: (level: NotificationLevel) => void;
  disabled?: boolean;
}

function LevelIcon({ level }: { level: NotificationLevel }) {
  if (level === "none") return <BellOff className="size-4 text-muted-foreground" aria-hidden="true" />;
  if (level === "mentions") return <AtSign className="size-4 text-amber-500" aria-hidden="true" />;
  return <Bell className="size-4" aria-hidden="true" />;
}

/** How much one chat notifies: a mute switch for a direct chat, a menu of three levels otherwise. */
export function NotificationLevelBell({ level, kind, onLevelChange, disabled }: NotificationLevelBellProps) {
  const { t } = useTranslation();
  if (kind === "direct") {
    const label = level === "none" ? t("chat_page.notifications.unmute", "Ativar notificações") : t("chat_page.notifications.mute", "Silenciar");
    return (
      <Button size="icon" variant="ghost" aria-label={label} title={label} disabled={disabled} onClick={() => onLevelChange(level === "none" ? "all" : "none")}>
        <LevelIcon level={level} />
      </Button>
    );
  }
  const options: { value: NotificationLevel; label: string; description: string }[] = [
    { value: "all", label: t("chat_page.notifications.all", "Todas as mensagens"), description: t("chat_page.notifications.all_description", "Notificar sobre todas as mensagens deste canal.") },
    { value: "mentions", label: t("chat_page.notifications.mentions", "Apenas menções"), description: t("chat_page.notifications.mentions_description", "Notificar só quando mencionarem você (@).") },
    { value: "none", label: t("chat_page.notifications.mute_full", "Silenciar"), description: t("chat_page.notifications.none_description", "Não notificar; o canal continua na lista.") },
  ];
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button size="icon" variant="ghost" disabled={disabled} aria-label={t("chat_page.notifications.settings", "Notificações do canal")}>
          <LevelIcon level={level} />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" className="w-72">
        {options.map((option) => (
          <DropdownMenuItem key={option.value} onSelect={() => onLevelChange(option.value)} className="items-start">
            <span className="flex min-w-0 flex-1 flex-col">
              <span className="font-medium">{option.label}</span>
              <span className="text-xs text-muted-foreground">{option.description}</span>
            </span>
            <Check className={cn("mt-0.5 size-4", option.value !== level && "invisible")} aria-hidden="true" />
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
