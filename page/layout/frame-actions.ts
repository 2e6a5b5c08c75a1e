/** The frame's keyboard commands; the features that own the dialogs register how to open them. */
export type FrameAction = "toggle-search" | "create-task" | "create-environment";

const openers = new Map<FrameAction, () => void>();

// A command asked for before its opener has registered (a shortcut pressed as
// the page starts, a click while the hosts' modules still load) runs once the
// opener registers, as long as the frame holds its dialog hosts. While the
// hosts still wait to mount, asking also mounts them.
let held: { mount: (() => void) | null } | null = null;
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

/**
 * The frame holds its dialog hosts: with `mount`, they wait to mount until it
 * is called; without, they are mounted and their openers register as their
 * modules load. The returned function ends the hold; a command still kept
 * when the mounted hosts go is dropped.
 */
export function holdFrameHosts(mount?: () => void): () => void {
  const hold = { mount: mount ?? null };
  if (mount) asked = null;
  held = hold;
  return () => {
    if (held !== hold) return;
    held = null;
    if (!mount) asked = null;
  };
}

export function runFrameAction(action: FrameAction): boolean {
  const run = openers.get(action);
  if (run) {
    run();
    return true;
  }
  if (!held) return false;
  asked = action;
  const mount = held.mount;
  held.mount = null;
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
