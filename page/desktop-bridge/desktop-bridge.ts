// The page's half of the command channel. The shell injects its bridge object
// into the main world before any page script runs; this module is the only
// place that knows its name and the shape of what crosses it.

/** Name of the global bridge object the shell injects. */
export const SHELL_BRIDGE_GLOBAL = "__VORN_IPC__";
/** The framework's second global, set beside the bridge object. */
export const SHELL_MARKER_GLOBAL = "isVornShell";

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };
export type ShellArgs = Record<string, unknown>;

/** What every event emission hands to a registered callback. */
export interface ShellEventMessage<T = unknown> {
  event: string;
  id: number;
  payload: T;
}

export interface ShellBridge {
  invoke(cmd: string, args?: ShellArgs): Promise<unknown>;
  transformCallback(cb: (payload: unknown) => void, once?: boolean): number;
  unregisterCallback(id: number): void;
  runCallback(id: number, payload: unknown): void;
  metadata: { windowLabel: string };
}

type ShellWindow = Window & {
  [SHELL_BRIDGE_GLOBAL]?: ShellBridge;
  [SHELL_MARKER_GLOBAL]?: boolean;
};

function shellWindow(): ShellWindow | null {
  return typeof window === "undefined" ? null : (window as ShellWindow);
}

/** The injected bridge object, or null in a browser. */
export function shellBridge(): ShellBridge | null {
  const bridge = shellWindow()?.[SHELL_BRIDGE_GLOBAL];
  return bridge && typeof bridge.invoke === "function" ? bridge : null;
}

/** True when the bridge object itself is present (the stricter test). */
export function hasShellBridge(): boolean {
  return shellBridge() !== null;
}

/** True inside the desktop shell: the bridge object or the framework's marker. */
export function isDesktop(): boolean {
  const w = shellWindow();
  if (!w) return false;
  return hasShellBridge() || w[SHELL_MARKER_GLOBAL] === true;
}

/** The shell answers rejections as text; callers get an Error carrying it. */
function asError(reason: unknown): Error {
  if (reason instanceof Error) return reason;
  if (typeof reason === "string") return new Error(reason);
  try {
    return new Error(JSON.stringify(reason));
  } catch {
    return new Error(String(reason));
  }
}

/**
 * The one call path to the shell: a native command name, or a service key
 * "plugin:NAME|CMD", with one JSON object. Rejects with the shell's error text,
 * or at once when there is no bridge.
 */
export async function invokeShell<T = unknown>(cmd: string, args?: ShellArgs): Promise<T> {
  const bridge = shellBridge();
  if (!bridge) throw new Error(`no desktop shell for ${cmd}`);
  try {
    return (await bridge.invoke(cmd, args ?? {})) as T;
  } catch (reason) {
    throw asError(reason);
  }
}

/** For calls made for comfort only (badge, colour, focus): failures are dropped. */
export function invokeShellQuietly(cmd: string, args?: ShellArgs): void {
  if (!hasShellBridge()) return;
  invokeShell(cmd, args).catch(() => undefined);
}

export type Unlisten = () => void;

/**
 * Subscribes to a shell event. Resolves with a function that releases the
 * subscription (the callback id and the shell-side listener).
 */
export async function listenShell<T = unknown>(
  event: string,
  handler: (payload: T) => void,
): Promise<Unlisten> {
  const bridge = shellBridge();
  if (!bridge) throw new Error(`no desktop shell for ${event}`);
  const callbackId = bridge.transformCallback((message) => {
    handler((message as ShellEventMessage<T>).payload);
  });
  let eventId: number;
  try {
    eventId = await invokeShell<number>("plugin:event|listen", { event, handler: callbackId });
  } catch (error) {
    bridge.unregisterCallback(callbackId);
    throw error;
  }
  let released = false;
  return () => {
    if (released) return;
    released = true;
    bridge.unregisterCallback(callbackId);
    invokeShell("plugin:event|unlisten", { event, eventId }).catch(() => undefined);
  };
}
