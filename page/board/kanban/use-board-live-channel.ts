// What the environment channel and the push connection mean for the board:
// batches of card changes reach the board as a window event, an environment
// change or a recovered connection refetches the board families.
import { dispatchWindowEvent, onWindowEvent } from "../../core/events";
import { useQueryClient, type QueryClient } from "@tanstack/react-query";
import { useEffect, useMemo } from "react";
import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../../companies";
import { useEnvironmentChannel, type PushHandlerMap } from "../../core/push";
import { toast } from "../../core/ui";
import { sync } from "../../outbox";

const BOARD_FAMILIES = ["environment-board", "pipeline-cards-by-column"] as const;

function refetchBoardFamilies(client: QueryClient) {
  for (const family of BOARD_FAMILIES) void client.invalidateQueries({ queryKey: [family] });
}

export function useBoardLiveChannel(environmentId: number | string) {
  const client = useQueryClient();
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const handlers: PushHandlerMap = useMemo(() => {
    const refetch = () => refetchBoardFamilies(client);
    return {
      "cards.batch-updated": (payload: unknown) => {
        dispatchWindowEvent("cards-batch-updated", payload);
      },
      "environment.updated": refetch,
      "environment.clear-failed": () => {
        refetch();
        toast.error(t("environment_clear_failed_async", "Não foi possível concluir a exclusão dos dados"));
      },
    };
  }, [client, t]);
  // Changes made before the channel's subscription was confirmed (first or after a reconnect) come through the sync.
  useEnvironmentChannel(enterprise?.id, environmentId, handlers, { onSubscribed: () => void sync().catch(() => undefined) });

  useEffect(() => onWindowEvent("vorn:ws-reconnected", () => refetchBoardFamilies(client)), [client]);
}
