// What every tile of a column reads alike: the translator (remembering the
// words every tile asks for), the navigator and whether empty fields are hidden. A column mounts its tiles by the handful as cards pour
// in, and each hook of its own costs a tile as it mounts: the column reads
// them once for all its tiles.
import type { TFunction } from "i18next";
import { createContext, useContext, useMemo, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate, type NavigateFunction } from "react-router";
import { rememberLookups } from "../../core/translations";
import { useEnvironmentContext } from "../../environments";
import { useEmptyFieldsHidden } from "../data/empty-fields";

export interface TileShared {
  t: TFunction;
  /** Read once per scope: it reads the route's matches at every call, and redraws its reader at every change of the address. */
  navigate: NavigateFunction;
  /** Empty people and due dates are left out, with no placeholder on hover. */
  hideEmpty: boolean;
}

const TileSharedContext = createContext<TileShared | null>(null);

function useOwnTileShared(): TileShared {
  const { t } = useTranslation();
  const { environment } = useEnvironmentContext();
  const navigate = useNavigate();
  const hideEmpty = useEmptyFieldsHidden(environment?.id);
  const remembering = useMemo(() => rememberLookups(t), [t]);
  return useMemo(() => ({ t: remembering, navigate, hideEmpty }), [remembering, navigate, hideEmpty]);
}

/** Reads them once for the tiles inside; a new language or setting draws them all again. */
export function TileSharedScope({ children }: { children: ReactNode }) {
  const shared = useOwnTileShared();
  return <TileSharedContext.Provider value={shared}>{children}</TileSharedContext.Provider>;
}

/** The scope's reads; null outside a scope. */
export const useScopedTileShared = (): TileShared | null => useContext(TileSharedContext);

/** A tile outside any scope (a drag's overlay) reads them itself. */
export function OwnTileShared({ children }: { children: (shared: TileShared) => ReactNode }) {
  return children(useOwnTileShared());
}
