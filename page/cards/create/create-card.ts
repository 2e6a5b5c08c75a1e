// Creating a card: shown in the board's caches at once under a temporary id
// through the card write primitive, handed to the outbox (which delivers it
// whether or not the browser is online), and given the service's ids when the
// service answers.
import type { QueryClient, QueryKey } from "@tanstack/react-query";
import { generateUuid } from "../../core/db";
import { BOARD_FAMILY, DETAILS_FAMILY, isFilteredKey } from "../card-caches";
import type { CardCreatePayload, CardWrites } from "../card-write";
import {
  buildOptimisticEntry,
  placeInBoard,
  placeInColumnList,
  realIdsOf,
  swapTemporaryIds,
  temporaryCardId,
  type RealIds,
} from "./optimistic-entry";

type Obj = Record<string, unknown>;

export const COLUMN_LIST_FAMILY = "pipeline-cards-by-column";

export interface CreateCardRequest {
  nameTask: string;
  descriptionTask?: string | null;
  user_id?: number | null;
  /** Target column id; absent or null for a card placed in no column (a subtask). */
  pipeline_id_selected?: number | string | null;
  /** The page-made uuid of a column the service does not know yet. */
  pipelineUuid?: string | null;
  environment_id?: number | string | null;
  parent_card_id?: number | string | null;
  annotation?: string | null;
  top?: boolean;
  responsables?: number[];
  due_date?: string | null;
  /** An item of the parent's checklist. */
  checklist?: boolean;
  cardUuid?: string;
  clientKey?: string;
  environmentName?: string;
  pipelineMeta?: { color?: string | null; name?: string | null };
  onOptimisticInsert?: (entry: Obj, tempId: number, inserted: boolean) => void;
  onOptimisticSuccess?: (tempId: number, ids: RealIds, inserted: boolean) => void;
  onOptimisticError?: (tempId: number) => void;
  /** Further queries the caller shows the new card in (a subtask list's row): held with the rest, put back on refusal. */
  shownIn?: { keys: readonly QueryKey[]; place: () => void };
  /** What the create goes out after (an earlier create of the same parent); the card shows at once. */
  after?: Promise<unknown>;
}

export interface CreateCardDeps {
  client: QueryClient;
  writes: Pick<CardWrites, "create">;
  isOnline: () => boolean;
  now?: () => number;
  random?: () => number;
  makeUuid?: () => string;
  /** Uuids whose create has not been answered yet (the details do not call them missing meanwhile). */
  creating?: Set<string>;
}

const asNumber = (v: unknown): number => {
  const n = typeof v === "string" ? Number(v) : v;
  return typeof n === "number" && Number.isFinite(n) ? n : 0;
};

const present = (v: unknown) => v !== undefined && v !== null && v !== "";

/** The cached keys of a family for one environment (and column), whatever type the ids were cached with. */
function keysOf(client: QueryClient, family: string, environmentId: unknown, columnId?: unknown): QueryKey[] {
  return client
    .getQueryCache()
    .findAll({ queryKey: [family] })
    .map((q) => q.queryKey)
    .filter((k) => String(k[1]) === String(environmentId) && (columnId === undefined || String(k[2]) === String(columnId)));
}

export function createCardCreator(deps: CreateCardDeps) {
  const { client } = deps;
  const now = deps.now ?? Date.now;
  const makeUuid = deps.makeUuid ?? generateUuid;

  return async function createCardOptimistically(request: CreateCardRequest): Promise<unknown> {
    const uuid = request.cardUuid ?? makeUuid();
    const hasColumn = present(request.pipeline_id_selected) || present(request.pipelineUuid);
    const environmentId = request.environment_id;
    const optimistic = hasColumn && present(environmentId);
    const tempId = temporaryCardId(now(), deps.random);
    // the column as the caches name it: a column still being created is cached under its page id
    const column = present(request.pipeline_id_selected) ? request.pipeline_id_selected! : (request.pipelineUuid ?? null);
    const top = request.top === true;
    const detailsKey: QueryKey = [DETAILS_FAMILY, uuid];

    const placedKeys = optimistic
      ? [BOARD_FAMILY, COLUMN_LIST_FAMILY].flatMap((family) =>
          keysOf(client, family, environmentId, family === COLUMN_LIST_FAMILY ? column : undefined).filter((k) => !isFilteredKey(k)),
        )
      : [];
    let inserted = false;
    const place = () => {
      const entry = buildOptimisticEntry({
        tempId,
        uuid,
        clientKey: request.clientKey ?? `ck-${tempId}`,
        title: request.nameTask,
        description: request.descriptionTask ?? "",
        userId: request.user_id ?? null,
        pipelineId: column!,
        environmentId: asNumber(environmentId),
        environmentName: request.environmentName ?? "",
        pipelineMeta: request.pipelineMeta ?? {},
        parentCardId: request.parent_card_id ?? null,
        annotation: request.annotation ?? null,
        now: new Date(now()),
      });
      client.setQueryData(
        detailsKey,
        {
          card: entry.card,
          environment_inputs: [],
          content_inputs: [],
          files: [],
          breadcrumb: [],
          environment: { id: asNumber(environmentId), name: request.environmentName ?? "" },
        },
        { updatedAt: 0 },
      );
      const online = deps.isOnline();
      for (const key of placedKeys) {
        const data = client.getQueryData(key);
        const placed = key[0] === BOARD_FAMILY ? placeInBoard(data, entry, { column: column!, top, online }) : placeInColumnList(data, entry, { top, online });
        if (placed.inserted) {
          client.setQueryData(key, placed.data);
          inserted = true;
        }
      }
      request.onOptimisticInsert?.(entry, tempId, inserted);
    };

    const send: CardCreatePayload = {
      uuid,
      title: request.nameTask,
      description: request.descriptionTask ?? "",
      // no column is null: a 0 would read as a column still being created and never be sent
      pipelineId: request.pipelineUuid ?? (present(request.pipeline_id_selected) ? asNumber(request.pipeline_id_selected) : null),
      environmentId: asNumber(environmentId),
      parentCardId: request.parent_card_id ?? null,
      annotation: request.annotation ?? null,
      responsables: request.responsables ?? [],
      dueDate: request.due_date ?? null,
      top,
      ...(request.checklist ? { checklist: true } : {}),
    };

    deps.creating?.add(uuid);
    try {
      // a refusal takes the entry out of every held query, exactly as it was before
      const shown = request.shownIn;
      const { answer: answered } = await deps.writes.create({
        send,
        keys: [...(optimistic ? [...placedKeys, detailsKey] : []), ...(shown?.keys ?? [])],
        place: () => {
          if (optimistic) place();
          shown?.place();
        },
        ...(request.after ? { after: request.after } : {}),
      });
      const answer = await answered;

      void client.invalidateQueries({ queryKey: ["inbox"] });
      const ids = realIdsOf(answer, tempId);
      const answerUuid = typeof ids.card?.uuid === "string" ? ids.card.uuid : uuid;
      void client.invalidateQueries({ queryKey: [DETAILS_FAMILY, answerUuid], exact: true });
      if (!optimistic) {
        if (present(environmentId)) {
          void client.invalidateQueries({ queryKey: [BOARD_FAMILY, environmentId] });
          void client.invalidateQueries({ queryKey: [COLUMN_LIST_FAMILY, environmentId] });
        }
        return answer;
      }
      for (const key of placedKeys) {
        const data = client.getQueryData(key);
        const next = swapTemporaryIds(data, tempId, ids);
        if (next !== data) client.setQueryData(key, next);
      }
      // searches and filtered views were not shown the entry: they ask the service
      for (const family of [BOARD_FAMILY, COLUMN_LIST_FAMILY]) {
        for (const key of keysOf(client, family, environmentId)) {
          if (isFilteredKey(key)) void client.invalidateQueries({ queryKey: key, exact: true });
        }
      }
      request.onOptimisticSuccess?.(tempId, ids, inserted);
      return answer;
    } catch (error) {
      if (optimistic) request.onOptimisticError?.(tempId);
      throw error;
    } finally {
      deps.creating?.delete(uuid);
    }
  };
}
