import { WifiOff } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Empty, EmptyDescription, EmptyHeader, EmptyIcon, EmptyTitle } from "../ui/empty";

/** What a view says when it has nothing stored on this device and the network is gone. */
export function OfflineState({ description }: { description?: string }) {
  const { t } = useTranslation();
  return (
    <Empty data-slot="offline-state" role="status">
      <EmptyHeader>
        <EmptyIcon variant="icon">
          <WifiOff aria-hidden="true" />
        </EmptyIcon>
        <EmptyTitle>{t("offline_state_title", "Você está sem conexão")}</EmptyTitle>
        <EmptyDescription>
          {description ?? t("offline_state_description", "Esta tela ainda não foi carregada neste aparelho. Ela aparece assim que a conexão voltar.")}
        </EmptyDescription>
      </EmptyHeader>
    </Empty>
  );
}
