// Radix's tooltips, menus and popovers set state as they mount (the trigger's and the anchor's refs, the
// content's presence), and such updates make React flush every pending effect and render again before the
// browser paints. Those drawn with the page's first screen therefore wait for it: until the first render's
// effects have run, a trigger is drawn plainly, with the same element, look and closed state, and nothing
// stands behind it; the full part follows in a render of its own, not urgent, so that an answer the first
// screen waits for (the board's data) renders before it. A click on a plain trigger brings the full part at
// once, open. Later ones mount as they come.
import { Slot } from "radix-ui";
import { createContext, startTransition, useCallback, useContext, useEffect, useLayoutEffect, useState, type ComponentProps, type ComponentType, type MouseEventHandler, type ReactNode } from "react";

let firstScreenDone = false;

interface FirstScreenScope {
  /** Holds the part's wake while it waits (`open`: the user asked for it): its content renders nothing meanwhile. */
  Waiting: React.Context<((open?: boolean) => void) | null>;
}

/** One scope per kind of part, so a tooltip nested in a menu's trigger follows only its own root. */
export function firstScreenScope(): FirstScreenScope {
  return { Waiting: createContext<((open?: boolean) => void) | null>(null) };
}

/** The part's root: renders `children` plainly while the first screen draws, then through `renderFull`. */
export function AfterFirstScreen({
  scope,
  open,
  children,
  renderFull,
  onAskOpen,
}: {
  scope: FirstScreenScope;
  open: boolean;
  children: ReactNode;
  /** `askedOpen`: a click on the plain trigger woke it, so it mounts open. */
  renderFull: (children: ReactNode, askedOpen: boolean) => ReactNode;
  /** Told when a click on the plain trigger asks for the part open (a controlled part opens through it). */
  onAskOpen?: () => void;
}) {
  const [full, setFull] = useState(firstScreenDone);
  const [askedOpen, setAskedOpen] = useState(false);
  const wake = useCallback(
    (open?: boolean) => {
      if (open) {
        setAskedOpen(true);
        onAskOpen?.();
      }
      setFull(true);
    },
    [onAskOpen],
  );
  useEffect(() => {
    firstScreenDone = true;
    // not urgent: the board's data answering meanwhile renders first
    startTransition(() => setFull(true));
  }, []);
  const { Waiting } = scope;
  if (!full && !open) return <Waiting value={wake}>{children}</Waiting>;
  return <Waiting value={null}>{renderFull(children, askedOpen)}</Waiting>;
}

interface OpenableRootProps {
  open?: boolean;
  defaultOpen?: boolean;
  onOpenChange?: (open: boolean) => void;
  children?: ReactNode;
}

/** A menu's or a popover's root, as `AfterFirstScreen`: a click on its plain trigger meanwhile mounts it open. */
export function OpenableAfterFirstScreen<P extends OpenableRootProps>({
  scope,
  root: Root,
  slot,
  props,
}: {
  scope: FirstScreenScope;
  root: ComponentType<P>;
  slot: string;
  props: P;
}) {
  return (
    <AfterFirstScreen
      scope={scope}
      open={props.open === true || props.defaultOpen === true}
      onAskOpen={props.onOpenChange && (() => props.onOpenChange?.(true))}
      renderFull={(full, askedOpen) => (
        <Root data-slot={slot} {...props} defaultOpen={props.defaultOpen === true || askedOpen}>
          {full}
        </Root>
      )}
    >
      {props.children}
    </AfterFirstScreen>
  );
}

/**
 * The part's trigger: while it waits, the plain element with `closed` as the attributes the full one shows closed;
 * with `opensOnClick`, a click on it wakes the part open.
 */
export function useWaitingTrigger(
  scope: FirstScreenScope,
  props: ComponentProps<"button"> & { asChild?: boolean },
  closed: Record<string, string | boolean>,
  renderFull: () => ReactNode,
  opensOnClick = false,
) {
  const wake = useContext(scope.Waiting);
  if (!wake) return renderFull();
  const { asChild, onClick, ...rest } = props;
  const Element = asChild ? Slot.Root : "button";
  const click: MouseEventHandler<HTMLButtonElement> = (event) => {
    onClick?.(event);
    if (opensOnClick && !event.defaultPrevented) wake(true);
  };
  return <Element {...(asChild ? {} : { type: "button" as const })} {...closed} {...rest} onClick={click} />;
}

/** A part's content: nothing while the part waits. */
export function useWaiting(scope: FirstScreenScope): boolean {
  return useContext(scope.Waiting) !== null;
}

/** A part of the popover that cannot be drawn plainly (an anchor the user may be typing in): the full part follows before the paint. */
export function useWakeAtMount(scope: FirstScreenScope): boolean {
  const wake = useContext(scope.Waiting);
  useLayoutEffect(() => wake?.(), [wake]);
  return wake !== null;
}

/**
 * A dialog's portal sets state as it mounts too, closed: its content mounts when the dialog first opens, and
 * stays for its closing animation and later openings. `noteOpen` is for the dialog's own trigger.
 */
export function useOpenedOnce(open: boolean): { opened: boolean; noteOpen: (open: boolean) => void } {
  const [opened, setOpened] = useState(open);
  if (open && !opened) setOpened(true);
  const noteOpen = useCallback((next: boolean) => {
    if (next) setOpened(true);
  }, []);
  return { opened: opened || open, noteOpen };
}
