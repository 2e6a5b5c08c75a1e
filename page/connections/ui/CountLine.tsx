import { Users } from "lucide-react";
import { useTranslation } from "react-i18next";

/** "{by_us} compartilhados · {by_them} recebidos". */
export function CountLine({ byUs, byThem }: { byUs: number; byThem: number }) {
  const { t } = useTranslation();
  return (
    <span className="flex items-center gap-1.5 text-sm text-muted-foreground">
      <Users className="size-3.5" />
      {`${byUs} ${t("vorn_connect_shared_count_suffix", "compartilhados")} · ${byThem} ${t("vorn_connect_received_count_suffix", "recebidos")}`}
    </span>
  );
}
