// The card move: every cached copy of the board takes the new place at once,
// the move goes through the outbox, and the service's answer corrects where a
// sorted or filtered view really shows the card. A refusal puts back exactly
// what was there.
import { useMutation, useQueryClient, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { BOARD_FAMILY, DETAILS_FAMILY, cardQueue, type OrderView } from "../../cards";
import { onQueueEvent, waitForAction, type PendingAction } from "../../outbox";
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

/** What the move needs of the outbox: queue the move, and its answer (null when put off until the network is back). */
export interface MoveSender {
  send(input: MoveCardInput, view: OrderView): Promise<Obj | null>;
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
  sender: MoveSender;
  view: OrderView;
}

/** Runs one move; throws after putting every cache back when the move is refused. */
export async function moveCard(deps: MoveDeps, input: MoveCardInput): Promise<Obj | null> {
  const { client, scope } = deps;
  const boardKeys = scope.boardKeys();
  const columnKeys = unique([...scope.columnKeys(input.fromPipelineId), ...scope.columnKeys(input.toPipelineId)]);
  const targetKeys = new Set(scope.columnKeys(input.toPipelineId).map((k) => JSON.stringify(k)));
  const scoped = unique([...boardKeys, ...columnKeys]);
  await Promise.all(scoped.map((queryKey) => client.cancelQueries({ queryKey, exact: true })));
  const detailsKeys = client
    .getQueryCache()
    .findAll({ queryKey: [DETAILS_FAMILY] })
    .map((q) => q.queryKey)
    .filter((k) => {
      const card = asObj(asObj(client.getQueryData(k))?.card);
      return card !== undefined && (idText(card.id) === idText(input.cardId) || idText(card.uuid) === cardUuidOf(input.activeCardData));
    });
  const snapshot = [...scoped, ...detailsKeys].map((k) => [k, client.getQueryData(k)] as const);

  const placement = placementId(input.activeCardData);
  const index = input.displayIndex ?? input.toIndex;
  const move: MovedPlacement = { placement, entry: input.activeCardData, toPipelineId: input.toPipelineId, index };
  for (const key of boardKeys) client.setQueryData(key, (d: unknown) => moveInBoardAnswer(d, move));
  const cached = columnKeys.map((k) => findInColumnCache(client.getQueryData(k), placement)).find((e) => e !== undefined);
  const entry: BoardEntry = { ...(cached ?? input.activeCardData), pipeline_id: input.toPipelineId as number };
  const placeInColumns = () => {
    for (const key of columnKeys) client.setQueryData(key, (d: unknown) => removeFromColumnCache(d, placement));
    for (const key of columnKeys) {
      if (targetKeys.has(JSON.stringify(key))) client.setQueryData(key, (d: unknown) => (d === undefined ? d : insertIntoColumnCache(d, entry, index)));
    }
  };
  placeInColumns();
  for (const key of detailsKeys) client.setQueryData(key, (d: unknown) => moveInDetails(d, input.cardPivotId, input.toPipelineId));

  try {
    const answer = await deps.sender.send(input, deps.view);
    const to = asObj(answer?.to);
    if (to) for (const key of boardKeys) client.setQueryData(key, (d: unknown) => settleInBoardAnswer(d, move, to));
    // a column page fetched while the move was on its way still shows the old place
    if (answer) placeInColumns();
    return answer;
  } catch (error) {
    for (const [key, data] of snapshot) client.setQueryData(key, data);
    console.error("Erro ao mover card:", error);
    throw error;
  } finally {
    for (const queryKey of [...scoped, [DETAILS_FAMILY]]) void client.invalidateQueries({ queryKey, refetchType: "none" });
    void client.invalidateQueries({ queryKey: [BOARD_FAMILY], refetchType: "none" });
    void client.invalidateQueries({ queryKey: [COLUMN_FAMILY], refetchType: "none" });
  }
}

/** Waits for the outbox's answer; a move put off while offline ends the wait with no answer. */
function answerOrPutOff(action: PendingAction): Promise<Obj | null> {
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
    waitForAction(action.id).then(
      (answer) => {
        stop();
        resolve(asObj(answer) ?? null);
      },
      (error: unknown) => {
        stop();
        reject(error instanceof Error ? error : new Error(String(error)));
      },
    );
  });
}

/** The page's sender: the "move" operation on the card's chain of the outbox. */
export const outboxMoveSender: MoveSender = {
  async send(input, view) {
    const uuid = cardUuidOf(input.activeCardData);
    const action = await cardQueue.enqueueCardMove(
      { cardId: input.cardId, cardPivotId: input.cardPivotId, toPipelineId: Number(input.toPipelineId), toPosition: input.toIndex, view },
      uuid ?? input.cardId,
      { pipeline_id: input.fromPipelineId },
    );
    // the outbox's move sender merges the answer's card into every cached list
    return answerOrPutOff(action);
  },
};

export function useMoveCardMutation(environmentId: unknown, view: OrderView, scope?: MoveScope, sender: MoveSender = outboxMoveSender) {
  const client = useQueryClient();
  return useMutation({
    mutationKey: moveCardKey(environmentId),
    networkMode: "always",
    mutationFn: (input: MoveCardInput) => moveCard({ client, scope: scope ?? familyScope(client, environmentId), sender, view }, input),
  });
}
