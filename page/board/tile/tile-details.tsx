// What a tile takes from the task details: whether its card is the open one,
// and the opener. The task details change with every list of neighbours the
// board registers (each move does); inside a scope only the tiles whose
// "open" state changed redraw, not every tile on the board.
import { createContext, useContext, useLayoutEffect, useState, type ReactNode } from "react";
import { createStore, useStore, type StoreApi } from "zustand";
import { TaskDetailsContext, useTaskDetails, type TaskDetailsValue } from "../../cards";

interface TileDetails {
  cardUuid: string | null;
  openTask: TaskDetailsValue["openTask"];
}

interface TileDetailsStore {
  details: StoreApi<TileDetails>;
  /** Calls the latest opener: one function for the scope's lifetime. */
  openTask: TaskDetailsValue["openTask"];
}

function createTileDetailsStore(initial: TileDetails): TileDetailsStore {
  const details = createStore<TileDetails>()(() => initial);
  return { details, openTask: (...args) => details.getState().openTask(...args) };
}

const TileDetailsScopeContext = createContext<TileDetailsStore | null>(null);
const NoDetails = createContext<TaskDetailsValue | null>(null);
// read outside a scope, where the hook still has to name a store
const NO_SCOPE = createTileDetailsStore({ cardUuid: null, openTask: () => undefined });

/** The one subscriber to the task details for the tiles inside. */
export function TileDetailsScope({ children }: { children: ReactNode }) {
  const details = useTaskDetails();
  const [store] = useState(() => createTileDetailsStore({ cardUuid: details.cardUuid, openTask: details.openTask }));
  useLayoutEffect(() => store.details.setState({ cardUuid: details.cardUuid, openTask: details.openTask }), [store, details.cardUuid, details.openTask]);
  return <TileDetailsScopeContext.Provider value={store}>{children}</TileDetailsScopeContext.Provider>;
}

/** Whether the card is the open one, and the opener; from the scope when there is one, else from the task details. */
export function useTileDetails(cardUuid: string | undefined): { selected: boolean; openTask: TaskDetailsValue["openTask"] } {
  const scope = useContext(TileDetailsScopeContext);
  // outside a scope the tile reads the task details themselves
  const direct = useContext(scope ? NoDetails : TaskDetailsContext);
  const scopedSelected = useStore((scope ?? NO_SCOPE).details, (state) => Boolean(scope && cardUuid) && state.cardUuid === cardUuid);
  if (scope) return { selected: scopedSelected, openTask: scope.openTask };
  if (!direct) throw new Error("useTaskDetails must be used within a TaskDetailsProvider");
  return { selected: Boolean(cardUuid) && direct.cardUuid === cardUuid, openTask: direct.openTask };
}
