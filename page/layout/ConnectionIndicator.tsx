import { CloudUpload, WifiOff } from "lucide-react";
import { useTranslation } from "react-i18next";
import { useConnectionState } from "../outbox";

/** The header's word on the connection: offline, and how many changes still wait to be sent. Hidden when online with nothing waiting. */
export function ConnectionIndicator() {
  const { t } = useTranslation();
  const { online, pending } = useConnectionState();
  if (online && pending === 0) return null;
  const waiting = pending > 0 ? t("connection_pending", { count: pending, defaultValue_one: "{{count}} alteração pendente", defaultValue_other: "{{count}} alterações pendentes" }) : null;
  const Icon = online ? CloudUpload : WifiOff;
  return (
    <div
      data-slot="connection-state"
      data-state={online ? "online" : "offline"}
      role="status"
      className="flex h-8 items-center gap-1.5 rounded-full bg-white/15 px-3 text-sm text-white"
    >
      <Icon className="size-4 shrink-0" aria-hidden="true" />
      {!online && <span>{t("connection_offline", "Sem conexão")}</span>}
      {!online && waiting && <span aria-hidden="true">·</span>}
      {waiting && <span data-slot="pending-count">{waiting}</span>}
    </div>
  );
}
