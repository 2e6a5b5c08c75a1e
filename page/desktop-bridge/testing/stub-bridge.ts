// A stand-in for the bridge object the shell injects, with the same shape, for
// tests: commands answer from a handler table, events are emitted by hand.
import {
  SHELL_BRIDGE_GLOBAL,
  SHELL_MARKER_GLOBAL,
  type ShellArgs,
  type ShellBridge,
  type ShellEventMessage,
} from "../desktop-bridge";

export type StubHandler = (args: ShellArgs) => unknown;

export interface StubCall {
  cmd: string;
  args: ShellArgs;
}

export interface StubBridge {
  bridge: ShellBridge;
  calls: StubCall[];
  handle(cmd: string, handler: StubHandler): void;
  callsOf(cmd: string): ShellArgs[];
  emit(event: string, payload: unknown): void;
  listenerCount(event: string): number;
  remove(): void;
}

type Callback = (payload: unknown) => void;

/** Installs a stub bridge on window; `remove` takes it away again. */
export function installStubBridge(handlers: Record<string, StubHandler> = {}): StubBridge {
  const table = new Map(Object.entries(handlers));
  const calls: StubCall[] = [];
  const callbacks = new Map<number, Callback>();
  const listeners = new Map<number, { event: string; handler: number }>();
  let nextCallback = 1;
  let nextEvent = 1;

  table.set("plugin:event|listen", (args) => {
    const id = nextEvent++;
    listeners.set(id, { event: String(args.event), handler: Number(args.handler) });
    return id;
  });
  table.set("plugin:event|unlisten", (args) => {
    listeners.delete(Number(args.eventId));
    return null;
  });

  const bridge: ShellBridge = {
    invoke(cmd, args = {}) {
      calls.push({ cmd, args });
      const handler = table.get(cmd);
      if (!handler) return Promise.reject(`Command ${cmd} not found`);
      try {
        return Promise.resolve(handler(args));
      } catch (error) {
        return Promise.reject(error instanceof Error ? error.message : error);
      }
    },
    transformCallback(cb) {
      const id = nextCallback++;
      callbacks.set(id, cb);
      return id;
    },
    unregisterCallback(id) {
      callbacks.delete(id);
    },
    runCallback(id, payload) {
      callbacks.get(id)?.(payload);
    },
    metadata: { windowLabel: "main" },
  };

  const w = window as unknown as Record<string, unknown>;
  w[SHELL_BRIDGE_GLOBAL] = bridge;
  w[SHELL_MARKER_GLOBAL] = true;

  return {
    bridge,
    calls,
    handle(cmd, handler) {
      table.set(cmd, handler);
    },
    callsOf(cmd) {
      return calls.filter((c) => c.cmd === cmd).map((c) => c.args);
    },
    emit(event, payload) {
      for (const [id, l] of listeners) {
        if (l.event !== event) continue;
        const message: ShellEventMessage = { event, id, payload };
        bridge.runCallback(l.handler, message);
      }
    },
    listenerCount(event) {
      return [...listeners.values()].filter((l) => l.event === event).length;
    },
    remove() {
      delete w[SHELL_BRIDGE_GLOBAL];
      delete w[SHELL_MARKER_GLOBAL];
    },
  };
}
