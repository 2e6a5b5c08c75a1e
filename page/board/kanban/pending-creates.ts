// Cards created from a column: the creation shows them at once under a
// temporary id; once the service gives ids the board's copies take them, and a
// card dropped meanwhile is moved on the service to where it lies by then.
import { useCallback, useLayoutEffect, useRef, useState } from "react";
import { useAuth } from "../../auth";
import { quickAddRequest, useCreateCard, type QuickAddColumn, type RealIds } from "../../cards";
import type { QuickAddRequest } from "../column";
import { columnOfPlacement, idText, placementId, type BoardEntry, type BoardState, type Obj } from "./board-entry";
import type { MoveCardInput } from "./move-card";

export interface PendingCreateOptions {
  state: BoardState;
  commit: (next: BoardState) => void;
  columnIdOf: (key: string) => number | string | undefined;
  move: (input: MoveCardInput) => Promise<unknown>;
}

const isTemp = (entry: BoardEntry, tempId: number) => Number(entry.card_pivot_id) === tempId || Number(entry.card_id) === tempId;

/** The board state with the temporary entry given the service's ids. */
export function withRealIds(state: BoardState, tempId: number, ids: RealIds): BoardState {
  let changed = false;
  const next: BoardState = {};
  for (const [key, column] of Object.entries(state)) {
    if (!column.cards.some((e) => isTemp(e, tempId))) {
      next[key] = column;
      continue;
    }
    changed = true;
    next[key] = {
      ...column,
      cards: column.cards.map((e) =>
        isTemp(e, tempId)
          ? {
              ...e,
              card_id: ids.cardId as number,
              card_pivot_id: ids.cardPivotId as number,
              card: { ...e.card, ...(ids.card ?? {}), id: ids.cardId, ...(ids.card?.uuid ? { uuid: ids.card.uuid } : {}) },
            }
          : e,
      ),
    };
  }
  return changed ? next : state;
}

export function usePendingCreates(o: PendingCreateOptions) {
  const { user } = useAuth();
  const create = useCreateCard();
  const [pendingMoveCards] = useState(() => new Set<string>());
  const latest = useRef(o);
  // the mutation's result is a new object on every render: read through a ref, so the columns get one stable callback
  const creating = useRef({ mutateAsync: create.mutateAsync, user });
  useLayoutEffect(() => {
    latest.current = o;
    creating.current = { mutateAsync: create.mutateAsync, user };
  });

  const finishPendingCreate = useCallback(
    (tempId: number, ids: RealIds, createdIn: unknown) => {
      const { state, commit, columnIdOf, move } = latest.current;
      const tempPlacement = [...pendingMoveCards].find((p) => Number(p.slice(1)) === tempId);
      const next = withRealIds(state, tempId, ids);
      commit(next);
      if (!tempPlacement) return;
      pendingMoveCards.delete(tempPlacement);
      const placement = `p${String(ids.cardPivotId)}`;
      const key = columnOfPlacement(next, placement);
      if (key === undefined) return;
      const entry = next[key]!.cards.find((e) => placementId(e) === placement)!;
      const index = next[key]!.cards.indexOf(entry);
      const toPipelineId = columnIdOf(key);
      if (toPipelineId === undefined) return;
      move({
        cardId: ids.cardId as number,
        fromPipelineId: createdIn as number,
        toPipelineId,
        toIndex: index,
        cardPivotId: Number(ids.cardPivotId),
        activeCardData: entry,
      }).catch((error: unknown) => console.error("Falha ao persistir movimento de card recém-criado:", error));
    },
    [pendingMoveCards],
  );

  const dropPendingCreate = useCallback(
    (tempId: number) => {
      for (const p of [...pendingMoveCards]) if (Number(p.slice(1)) === tempId) pendingMoveCards.delete(p);
    },
    [pendingMoveCards],
  );

  const createFromColumn = useCallback(
    (column: Obj, request: QuickAddRequest) =>
      creating.current.mutateAsync({
        ...quickAddRequest({
          title: request.title,
          column: { ...(column as unknown as QuickAddColumn), ...(request.pipelineUuid ? { is_optimistic: true, uuid: request.pipelineUuid } : {}) },
          environment: { id: Number(request.environmentId), name: request.environmentName ?? "" },
          userId: (creating.current.user?.id as number | undefined) ?? null,
          top: request.top,
        }),
        onOptimisticSuccess: (tempId, ids) => finishPendingCreate(tempId, ids, idText(column.id)),
        onOptimisticError: (tempId) => dropPendingCreate(tempId),
      }),
    [finishPendingCreate, dropPendingCreate],
  );

  return { pendingMoveCards, createFromColumn };
}
