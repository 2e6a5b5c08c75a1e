// What a tile takes from the task details: whether its card is the open one,
// and the opener. The task details change with every list of neighbours the
// board registers (each move does); inside a scope only the tiles whose
// "open" state changed redraw, not every tile on the board.
import { createContext, useContext, useLayoutEffect, useState, useSyncExternalStore, type ReactNode } from "react";
import { TaskDetailsContext, useTaskDetails, type TaskDetailsValue } from "../../cards";

interface TileDetails {
  cardUuid: string | null;
  openTask: TaskDetailsValue["openTask"];
}

interface TileDetailsStore {
  get(): TileDetails;
  set(next: TileDetails): void;
  subscribe(listener: () => void): () => void;
  /** Calls the latest opener: one function for the scope's lifetime. */
  openTask: TaskDetailsValue["openTask"];
}

function createTileDetailsStore(initial: TileDetails): TileDetailsStore {
  let value = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => value,
    set(next) {
      if (next.cardUuid === value.cardUuid && next.openTask === value.openTask) return;
      value = next;
      for (const listener of listeners) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    openTask: (...args) => value.openTask(...args),
  };
}

const TileDetailsScopeContext = createContext<TileDetailsStore | null>(null);
const NoDetails = createContext<TaskDetailsValue | null>(null);
const noSubscribe = () => () => undefined;

/** The one subscriber to the task details for the tiles inside. */
export function TileDetailsScope({ children }: { children: ReactNode }) {
  const details = useTaskDetails();
  const [store] = useState(() => createTileDetailsStore({ cardUuid: details.cardUuid, openTask: details.openTask }));
  useLayoutEffect(() => store.set({ cardUuid: details.cardUuid, openTask: details.openTask }), [store, details.cardUuid, details.openTask]);
  return <TileDetailsScopeContext.Provider value={store}>{children}</TileDetailsScopeContext.Provider>;
}

/** Whether the card is the open one, and the opener; from the scope when there is one, else from the task details. */
export function useTileDetails(cardUuid: string | undefined): { selected: boolean; openTask: TaskDetailsValue["openTask"] } {
  const scope = useContext(TileDetailsScopeContext);
  // outside a scope the tile reads the task details themselves
  const direct = useContext(scope ? NoDetails : TaskDetailsContext);
  const scopedSelected = useSyncExternalStore(scope?.subscribe ?? noSubscribe, () => Boolean(scope && cardUuid) && scope!.get().cardUuid === cardUuid);
  if (scope) return { selected: scopedSelected, openTask: scope.openTask };
  if (!direct) throw new Error("useTaskDetails must be used within a TaskDetailsProvider");
  return { selected: Boolean(cardUuid) && direct.cardUuid === cardUuid, openTask: direct.openTask };
}
