/** The frame's keyboard commands; the features that own the dialogs register how to open them. */
export type FrameAction = "toggle-search" | "create-task" | "create-environment";

const openers = new Map<FrameAction, () => void>();

export function registerFrameAction(action: FrameAction, run: () => void): () => void {
  openers.set(action, run);
  return () => {
    if (openers.get(action) === run) openers.delete(action);
  };
}

export function runFrameAction(action: FrameAction): boolean {
  const run = openers.get(action);
  if (!run) return false;
  run();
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
