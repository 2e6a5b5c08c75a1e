// What outbox outcomes do to the query cache, installed once by the root.
import type { QueryClient } from "@tanstack/react-query";
import type { OutboxEngine } from "./engine";
import type { OutboxEvent } from "./types";

/** inbox, cardCreators, pipelinesCards, pipelineCardsByColumn, environmentBoard. */
export const BOARD_QUERY_ROOTS = [
  "inbox",
  "card-creators",
  "pipelines-cards",
  "pipeline-cards-by-column",
  "environment-board",
] as const;

export function invalidateBoardGroups(queryClient: QueryClient): void {
  for (const root of BOARD_QUERY_ROOTS) void queryClient.invalidateQueries({ queryKey: [root] });
}

export function installQueueEventEffects(engine: OutboxEngine, queryClient: QueryClient): () => void {
  return engine.onQueueEvent((event: OutboxEvent) => {
    const resource = engine.resource(event.acao.entity);
    if (!resource) return;
    const op = event.acao.payload?.op;
    switch (event.tipo) {
      case "sucesso": {
        const answer = event.resultado as { needsRefetch?: unknown } | null | undefined;
        if (op === "delete" || answer?.needsRefetch === true) invalidateBoardGroups(queryClient);
        break;
      }
      case "falha":
      case "cancelada":
      case "confirmacao":
        if (resource.rollbackCache) void Promise.resolve(resource.rollbackCache(event.acao, event.tipo)).catch(() => undefined);
        else if (op === "move") invalidateBoardGroups(queryClient);
        break;
      case "adiada":
        break;
    }
  });
}
