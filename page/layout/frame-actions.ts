/** The frame's keyboard commands; the features that own the dialogs register how to open them. */
export type FrameAction = "toggle-search" | "create-task" | "create-environment";

const openers = new Map<FrameAction, () => void>();

// A command asked for before its opener has registered (a shortcut pressed as
// the page starts, a click while the hosts' modules still load) runs once the
// opener registers. While the frame's dialog hosts wait to mount, asking also
// mounts them.
let mountHosts: (() => void) | null = null;
let hostsMounted = false;
let asked: FrameAction | null = null;

export function registerFrameAction(action: FrameAction, run: () => void): () => void {
  openers.set(action, run);
  if (asked === action) {
    asked = null;
    run();
  }
  return () => {
    if (openers.get(action) === run) openers.delete(action);
  };
}

/** The frame's dialog hosts wait to mount until `mount` is called; the returned function ends the wait. */
export function deferFrameHosts(mount: () => void): () => void {
  mountHosts = mount;
  asked = null;
  return () => {
    if (mountHosts === mount) mountHosts = null;
  };
}

/** The frame's dialog hosts are mounted, their openers registering as their modules load; the returned function says they are gone. */
export function frameHostsMounted(): () => void {
  hostsMounted = true;
  return () => {
    hostsMounted = false;
    asked = null;
  };
}

export function runFrameAction(action: FrameAction): boolean {
  const run = openers.get(action);
  if (run) {
    run();
    return true;
  }
  const mount = mountHosts;
  if (!mount && !hostsMounted) return false;
  asked = action;
  mountHosts = null;
  mount?.();
  return true;
}

/** The command a key press asks for on the current path, if any. */
export function frameShortcutOf(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey" | "shiftKey">, path: string): FrameAction | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  const key = event.key.toLowerCase();
  if (key === "k") return "toggle-search";
  if (key === "n" && !event.shiftKey && !path.includes("/notes")) return "create-task";
  return null;
}
