// The card move: every cached copy of the board takes the new place at once,
// the move goes through the outbox, and the service's answer corrects where a
// sorted or filtered view really shows the card. A refusal puts back exactly
// what was there.
import { useMutation, useQueryClient, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { BOARD_FAMILY, DETAILS_FAMILY, cardWrites, type CardWriteHandle, type CardWrites, type OrderView } from "../../cards";
import { onQueueEvent } from "../../outbox";
import { asObj, cardUuidOf, idText, placementId, type BoardEntry, type Obj } from "./board-entry";
import {
  findInColumnCache,
  insertIntoColumnCache,
  moveInBoardAnswer,
  moveInDetails,
  removeFromColumnCache,
  settleInBoardAnswer,
  type MovedPlacement,
} from "./move-caches";

export const COLUMN_FAMILY = "pipeline-cards-by-column";
export const moveCardKey = (environmentId: unknown) => ["move-card", environmentId] as const;

export interface MoveCardInput {
  cardId: number | string;
  fromPipelineId: number | string;
  toPipelineId: number | string;
  toIndex: number;
  displayIndex?: number | null;
  cardPivotId: number;
  activeCardData: BoardEntry;
}

/** The cached keys a move touches: this view's board answers and column pages. */
export interface MoveScope {
  boardKeys(): QueryKey[];
  columnKeys(columnId: number | string): QueryKey[];
}

/** Every cached key of a family for an environment (and a column), when the view's own keys are not known. */
export function familyScope(client: QueryClient, environmentId: unknown): MoveScope {
  const keys = (prefix: QueryKey) => client.getQueryCache().findAll({ queryKey: prefix }).map((q) => q.queryKey);
  return {
    boardKeys: () => keys([BOARD_FAMILY, environmentId]),
    columnKeys: (columnId) => keys([COLUMN_FAMILY, environmentId, columnId]),
  };
}

const unique = (keys: QueryKey[]) => {
  const seen = new Set<string>();
  return keys.filter((k) => {
    const text = JSON.stringify(k);
    if (seen.has(text)) return false;
    seen.add(text);
    return true;
  });
};

export interface MoveDeps {
  client: QueryClient;
  scope: MoveScope;
  writes: Pick<CardWrites, "write">;
  view: OrderView;
  /** The queued move's answer; null while it is put off until the network is back. */
  answerOf?: (write: CardWriteHandle) => Promise<Obj | null>;
}

/**
 * Runs one move through the card write primitive, which holds the board's
 * caches and puts them back exactly when the move is refused (then this throws).
 */
export async function moveCard(deps: MoveDeps, input: MoveCardInput): Promise<Obj | null> {
  const { client, scope } = deps;
  const boardKeys = scope.boardKeys();
  const columnKeys = unique([...scope.columnKeys(input.fromPipelineId), ...scope.columnKeys(input.toPipelineId)]);
  const targetKeys = new Set(scope.columnKeys(input.toPipelineId).map((k) => JSON.stringify(k)));
  const scoped = unique([...boardKeys, ...columnKeys]);
  const detailsKeys = client
    .getQueryCache()
    .findAll({ queryKey: [DETAILS_FAMILY] })
    .map((q) => q.queryKey)
    .filter((k) => {
      const card = asObj(asObj(client.getQueryData(k))?.card);
      return card !== undefined && (idText(card.id) === idText(input.cardId) || idText(card.uuid) === cardUuidOf(input.activeCardData));
    });

  const placement = placementId(input.activeCardData);
  const index = input.displayIndex ?? input.toIndex;
  const move: MovedPlacement = { placement, entry: input.activeCardData, toPipelineId: input.toPipelineId, index };
  let entry: BoardEntry = { ...input.activeCardData, pipeline_id: input.toPipelineId as number };
  const placeInColumns = () => {
    for (const key of columnKeys) client.setQueryData(key, (d: unknown) => removeFromColumnCache(d, placement));
    for (const key of columnKeys) {
      if (targetKeys.has(JSON.stringify(key))) client.setQueryData(key, (d: unknown) => (d === undefined ? d : insertIntoColumnCache(d, entry, index)));
    }
  };
  const place = () => {
    for (const key of boardKeys) client.setQueryData(key, (d: unknown) => moveInBoardAnswer(d, move));
    const cached = columnKeys.map((k) => findInColumnCache(client.getQueryData(k), placement)).find((e) => e !== undefined);
    entry = { ...(cached ?? input.activeCardData), pipeline_id: input.toPipelineId as number };
    placeInColumns();
    for (const key of detailsKeys) client.setQueryData(key, (d: unknown) => moveInDetails(d, input.cardPivotId, input.toPipelineId));
  };

  const uuid = cardUuidOf(input.activeCardData);
  try {
    const write = await deps.writes.write({
      card: { id: input.cardId, ...(uuid ? { uuid } : {}) },
      send: { op: "move", cardId: input.cardId, cardPivotId: input.cardPivotId, toPipelineId: Number(input.toPipelineId), toPosition: input.toIndex, view: deps.view },
      previous: { pipeline_id: input.fromPipelineId },
      families: [...scoped, ...detailsKeys],
      place,
    });
    const answer = await (deps.answerOf ?? answerOrPutOff)(write);
    const to = asObj(answer?.to);
    if (to) for (const key of boardKeys) client.setQueryData(key, (d: unknown) => settleInBoardAnswer(d, move, to));
    // a column page fetched while the move was on its way still shows the old place
    if (answer) placeInColumns();
    return answer;
  } catch (error) {
    console.error("Erro ao mover card:", error);
    throw error;
  } finally {
    for (const queryKey of [...scoped, [DETAILS_FAMILY]]) void client.invalidateQueries({ queryKey, refetchType: "none" });
    void client.invalidateQueries({ queryKey: [BOARD_FAMILY], refetchType: "none" });
    void client.invalidateQueries({ queryKey: [COLUMN_FAMILY], refetchType: "none" });
  }
}

/** Waits for the outbox's answer; a move put off while offline ends the wait with no answer. */
function answerOrPutOff({ action, answer }: CardWriteHandle): Promise<Obj | null> {
  return new Promise<Obj | null>((resolve, reject) => {
    const stop = onQueueEvent((event) => {
      if (event.acao.id === action.id && event.tipo === "adiada") {
        stop();
        resolve(null);
      }
    });
    if (typeof navigator !== "undefined" && navigator.onLine === false) {
      stop();
      resolve(null);
      return;
    }
    answer.then(
      (result) => {
        stop();
        resolve(asObj(result) ?? null);
      },
      (error: unknown) => {
        stop();
        reject(error instanceof Error ? error : new Error(String(error)));
      },
    );
  });
}

export function useMoveCardMutation(environmentId: unknown, view: OrderView, scope?: MoveScope) {
  const client = useQueryClient();
  return useMutation({
    mutationKey: moveCardKey(environmentId),
    networkMode: "always",
    mutationFn: (input: MoveCardInput) => moveCard({ client, scope: scope ?? familyScope(client, environmentId), writes: cardWrites, view }, input),
  });
}
