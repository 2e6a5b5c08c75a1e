// The page's column operations, bound to the page's query cache, local
// database and outbox (tests build their own with createPipelineStore).
import type { QueryClient } from "@tanstack/react-query";
import { localDb, type LocalDatabase } from "../../core/db";
import { queryClient } from "../../core/query";
import { observeServerSeq, pageOutbox, type OutboxResource } from "../../outbox";
import { ColumnIdentities } from "./column-identities";
import { createPipelineActionHandler } from "./pipeline-outbox";
import { PipelineQueue, type PipelineOutboxPort } from "./pipeline-queue";

export interface PipelineStoreParts {
  client: QueryClient | null;
  db: LocalDatabase;
  outbox: () => PipelineOutboxPort;
  observeServerSeq: (answer: unknown) => unknown;
  isOffline?: () => boolean;
}

export function createPipelineStore(parts: PipelineStoreParts) {
  const identities = new ColumnIdentities(parts.db, parts.client);
  const pipelineActionHandler = createPipelineActionHandler({ identities, db: parts.db, observeServerSeq: parts.observeServerSeq });
  const pipelineQueue = new PipelineQueue({ outbox: parts.outbox, identities, ...(parts.isOffline ? { isOffline: parts.isOffline } : {}) });
  // no cache rollback: a failed column action changes neither the cache nor the local table
  const pipelinesResource: OutboxResource = { name: "pipelines", table: "pipelines", syncResourceName: "pipelines", handler: pipelineActionHandler };
  return { identities, pipelineActionHandler, pipelineQueue, pipelinesResource };
}

export const pipelineStore = createPipelineStore({ client: queryClient, db: localDb, outbox: pageOutbox, observeServerSeq });
