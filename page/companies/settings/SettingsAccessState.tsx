import { useTranslation } from "react-i18next";
import { OfflineState } from "../../core/components";
import { Empty, EmptyDescription, EmptyHeader, EmptyTitle } from "../../core/ui/empty";
import type { SettingsAccess } from "../settings-access";

/** The settings area's place holder while access is being checked, or cannot be. */
export function SettingsAccessState({ access }: { access: Exclude<SettingsAccess, "allowed"> }) {
  const { t } = useTranslation();
  if (access === "offline") return <OfflineState />;
  if (access === "unavailable") {
    return (
      <Empty data-slot="settings-access-unavailable" role="status">
        <EmptyHeader>
          <EmptyTitle>{t("settings_access_unavailable", "Não foi possível verificar seu acesso")}</EmptyTitle>
          <EmptyDescription>{t("settings_access_unavailable_hint", "Tente de novo em instantes.")}</EmptyDescription>
        </EmptyHeader>
      </Empty>
    );
  }
  return (
    <div data-slot="settings-access-checking" role="status" aria-label={t("checking_access", "Verificando acesso…")} className="flex flex-1 items-center justify-center p-10">
      <span className="size-8 animate-spin rounded-full border-3 border-vorn/20 border-t-vorn" />
    </div>
  );
}
