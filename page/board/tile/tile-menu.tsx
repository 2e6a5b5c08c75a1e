// One context menu for every tile inside a scope (the board). A menu of its
// own per tile cost each tile some twenty components and a document listener
// as it mounted; here the menu's trigger is mounted once and its handlers are
// called from the tile under the pointer or focus, so the menu opens, places
// itself and answers the keyboard (Shift+F10, the context menu key, a touch
// held) exactly as on a trigger of the tile's own.
import { createContext, useCallback, useContext, useEffect, useLayoutEffect, useMemo, useRef, useState, type HTMLAttributes, type MouseEvent, type PointerEvent, type ReactNode, type RefObject } from "react";
import { useTranslation } from "react-i18next";
import { ContextMenu, ContextMenuContent, ContextMenuItem, ContextMenuTrigger } from "../../core/ui";

/** What the menu does for the tile it opened on, and how the tile hears that it is open. */
export interface TileMenuTarget {
  openDetails: () => void;
  move: () => void;
  remove: () => void;
  /** Told true as the menu opens on the tile (which arms it), false as it closes or moves to another tile. */
  shown: (open: boolean) => void;
}

type TriggerHandlers = Pick<HTMLAttributes<HTMLElement>, "onContextMenu" | "onPointerDown" | "onPointerMove" | "onPointerCancel" | "onPointerUp">;

/** The scope's handlers, one set for all its tiles; the tile names itself on the events that can open the menu. */
export interface TileMenu {
  onContextMenu: (event: MouseEvent<HTMLElement>, target: TileMenuTarget) => void;
  onPointerDown: (event: PointerEvent<HTMLElement>, target: TileMenuTarget) => void;
  onPointerMove: (event: PointerEvent<HTMLElement>) => void;
  onPointerCancel: (event: PointerEvent<HTMLElement>) => void;
  onPointerUp: (event: PointerEvent<HTMLElement>) => void;
  /** A tile leaving the page closes the menu shown for it. */
  release: (target: TileMenuTarget) => void;
}

const TileMenuContext = createContext<TileMenu | null>(null);

/** The menu of the scope around the tile; null outside any scope. */
export const useScopedTileMenu = (): TileMenu | null => useContext(TileMenuContext);

// Takes the trigger's own handlers (the menu's placement at the pointer, the touch's long press) and draws nothing.
function TriggerHandle({ intoRef, ...handlers }: TriggerHandlers & { intoRef: RefObject<TriggerHandlers | null> }) {
  useLayoutEffect(() => {
    intoRef.current = handlers;
  });
  return null;
}

const stop = (event: MouseEvent) => event.stopPropagation();

/** Holds the one menu for the tiles inside. */
export function TileMenuScope({ children }: { children: ReactNode }) {
  const { t } = useTranslation();
  const trigger = useRef<TriggerHandlers | null>(null);
  // the tile an event that can open the menu came from, and the one it is shown for
  const asking = useRef<TileMenuTarget | null>(null);
  const shownFor = useRef<TileMenuTarget | null>(null);
  const [target, setTarget] = useState<TileMenuTarget | null>(null);
  const [open, setOpen] = useState(false);

  const onOpenChange = useCallback((next: boolean) => {
    const tile = next ? asking.current : null;
    if (next && !tile) return;
    if (shownFor.current !== tile) {
      shownFor.current?.shown(false);
      shownFor.current = tile;
      tile?.shown(true);
    }
    if (tile) setTarget(tile);
    setOpen(next);
  }, []);

  const menu = useMemo<TileMenu>(
    () => ({
      onContextMenu: (event, tile) => {
        asking.current = tile;
        trigger.current?.onContextMenu?.(event);
        // asked again while open, the trigger only moves the menu (no change of state to tell): it is now this tile's
        if (event.defaultPrevented && shownFor.current && shownFor.current !== tile) onOpenChange(true);
      },
      onPointerDown: (event, tile) => {
        asking.current = tile;
        trigger.current?.onPointerDown?.(event);
      },
      onPointerMove: (event) => trigger.current?.onPointerMove?.(event),
      onPointerCancel: (event) => trigger.current?.onPointerCancel?.(event),
      onPointerUp: (event) => trigger.current?.onPointerUp?.(event),
      release: (tile) => {
        if (asking.current === tile) asking.current = null;
        if (shownFor.current === tile) onOpenChange(false);
      },
    }),
    [onOpenChange],
  );

  return (
    <TileMenuContext.Provider value={menu}>
      {children}
      <ContextMenu open={open} onOpenChange={onOpenChange}>
        <ContextMenuTrigger asChild>
          <TriggerHandle intoRef={trigger} />
        </ContextMenuTrigger>
        {target && (
          <ContextMenuContent onClick={stop}>
            <ContextMenuItem onSelect={target.openDetails}>{t("task_details", { defaultValue: "Detalhes da tarefas" })}</ContextMenuItem>
            <ContextMenuItem onSelect={target.move}>{t("move_task", { defaultValue: "Mover tarefa" })}</ContextMenuItem>
            <ContextMenuItem variant="destructive" onSelect={target.remove}>
              {t("exclude_item", { defaultValue: "Excluir" })}
            </ContextMenuItem>
          </ContextMenuContent>
        )}
      </ContextMenu>
    </TileMenuContext.Provider>
  );
}

function ScopedTileMenu({ children }: { children: (menu: TileMenu) => ReactNode }) {
  return children(useScopedTileMenu()!);
}

/** A tile outside any scope (a lone one) holds a menu of its own. */
export function OwnTileMenu({ children }: { children: (menu: TileMenu) => ReactNode }) {
  return (
    <TileMenuScope>
      <ScopedTileMenu>{children}</ScopedTileMenu>
    </TileMenuScope>
  );
}

/**
 * The tile's side of the scope's menu: the handlers for its element and whether the menu is shown for it.
 * The target keeps one identity for the tile's life and always calls the tile's latest actions.
 */
export function useTileMenuTarget(menu: TileMenu | null, actions: Omit<TileMenuTarget, "shown">, onShown: () => void) {
  const [shown, setShown] = useState(false);
  const latest = useRef({ actions, onShown });
  useLayoutEffect(() => {
    latest.current = { actions, onShown };
  });
  const [target] = useState<TileMenuTarget>(() => ({
    openDetails: () => latest.current.actions.openDetails(),
    move: () => latest.current.actions.move(),
    remove: () => latest.current.actions.remove(),
    shown: (open) => {
      if (open) latest.current.onShown();
      setShown(open);
    },
  }));
  useEffect(() => (menu ? () => menu.release(target) : undefined), [menu, target]);
  return { shown, target };
}
