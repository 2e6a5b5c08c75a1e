// A tile mounts the contents of its menus and tooltips only once it is armed:
// the first time the pointer enters it, focus reaches it, or one of its menus
// opens. Their triggers are always there (the same elements before and after),
// so a board of tiles mounts, and a drag walks, fewer components.
import { useCallback, useState } from "react";

export interface TileArming {
  armed: boolean;
  arm: () => void;
  onPointerEnter: (() => void) | undefined;
  onFocus: (() => void) | undefined;
}

export function useTileArming(disabled: boolean): TileArming {
  const [armed, setArmed] = useState(false);
  const arm = useCallback(() => setArmed(true), []);
  const idle = disabled || armed;
  return { armed: armed && !disabled, arm, onPointerEnter: idle ? undefined : arm, onFocus: idle ? undefined : arm };
}
