// The column header's writes through the outbox, bound to the current
// company and environment, with the board lists refreshed after each.
import { useQueryClient } from "@tanstack/react-query";
import { useMemo } from "react";
import { BOARD_FAMILY } from "../../cards";
import { useOptionalEnterpriseContext } from "../../companies";
import { useEnvironmentContext } from "../../environments";
import { pipelineStore } from "../columns/page-pipelines";
import { COLUMN_FAMILY } from "../data/query-keys";
import type { BoardColumnRecord, ColumnWrites } from "./BoardColumn";

export function useColumnWrites(): ColumnWrites {
  const client = useQueryClient();
  const companyId = useOptionalEnterpriseContext()?.enterprise?.id;
  const { environment } = useEnvironmentContext();
  const environmentId = environment?.id;

  return useMemo<ColumnWrites>(() => {
    const queue = pipelineStore.pipelineQueue;
    const refresh = (families: string[]) =>
      Promise.all(families.map((family) => client.invalidateQueries({ queryKey: [family, environmentId] }))).then(() => undefined);
    const needEnvironment = () => {
      if (environmentId === undefined) throw new Error("Nenhum ambiente atual.");
      return environmentId;
    };
    return {
      rename: async (column: BoardColumnRecord, name: string) => {
        const env = needEnvironment();
        await queue.queueUpdatePipeline(column.id, name, Number(column.sort ?? 0), companyId ?? "", env, column.color ?? null, column.photo ?? "");
        await refresh([BOARD_FAMILY]);
      },
      hide: async (column: BoardColumnRecord) => {
        needEnvironment();
        await queue.queueHidePipeline(column.id, 1);
        await refresh([BOARD_FAMILY, "pipeline-columns", COLUMN_FAMILY]);
      },
      remove: async (column: BoardColumnRecord) => {
        needEnvironment();
        await queue.queueDeletePipeline(column.id);
        await refresh([BOARD_FAMILY, "pipeline-columns", "pipelines-list", COLUMN_FAMILY]);
      },
    };
  }, [client, companyId, environmentId]);
}
