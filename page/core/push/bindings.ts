import type { Channel } from "pusher-js";

/** A handler receives an event's parsed data; each binder knows its own payload type. */
export type PushHandler = (data: never) => void;
export type PushHandlerMap = Readonly<Record<string, PushHandler | undefined>>;

function call(handler: PushHandler, data: unknown): void {
  (handler as (payload: unknown) => void)(data);
}

/** The handler for an event name: the exact name, else the name without its leading ".". */
export function pickHandler(map: PushHandlerMap, eventName: string): PushHandler | undefined {
  const exact = map[eventName];
  if (exact) return exact;
  return eventName.startsWith(".") ? map[eventName.slice(1)] : undefined;
}

export interface GlobalBindingOptions {
  /** Environment channels log a throwing handler instead of letting it escape. */
  catchErrors?: boolean;
  logPrefix?: string;
}

/** Binds one global handler that dispatches by name to the map read at each event. */
export function bindGlobalHandlers(
  channel: Pick<Channel, "bind_global" | "unbind_global">,
  readMap: () => PushHandlerMap,
  options: GlobalBindingOptions = {},
): () => void {
  const dispatch = (eventName: string, data: unknown) => {
    const handler = pickHandler(readMap(), eventName);
    if (options.catchErrors) {
      if (typeof handler !== "function") return;
      try {
        call(handler, data);
      } catch (error) {
        console.error(`${options.logPrefix ?? "[WS]"} handler threw for event=${eventName}`, error);
      }
      return;
    }
    if (handler) call(handler, data);
  };
  channel.bind_global(dispatch);
  return () => {
    channel.unbind_global(dispatch);
  };
}

/** Binds each listed handler under its exact name (a map lists both forms of a name when it wants both). */
export function bindNamedHandlers(channel: Pick<Channel, "bind" | "unbind">, map: PushHandlerMap): () => void {
  const bound: Array<[string, (data: unknown) => void]> = [];
  for (const [name, handler] of Object.entries(map)) {
    if (!handler) continue;
    const listener = (data: unknown) => call(handler, data);
    channel.bind(name, listener);
    bound.push([name, listener]);
  }
  return () => {
    for (const [name, listener] of bound) channel.unbind(name, listener);
  };
}

/** An event on a push channel as the connection delivers it. */
export interface PushEvent<T = unknown> {
  name: string;
  channel: string;
  data: T;
}
