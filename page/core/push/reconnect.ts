import { dispatchWindowEvent } from "../events";
export type ConnectionState =
  | "initialized"
  | "connecting"
  | "connected"
  | "unavailable"
  | "failed"
  | "disconnected";

export interface StateChange {
  previous: ConnectionState;
  current: ConnectionState;
}

export interface WatchedConnection {
  state: string;
  bind(event: string, callback: (change: StateChange) => void): unknown;
}

const DROP_STATES = new Set<string>(["unavailable", "failed", "disconnected"]);

/**
 * Announces `vorn:ws-reconnected` once per recovery after a drop, never at the
 * first connect. A socket closed by the server goes straight from "connected"
 * back to "connecting"; that is a drop too, or events missed meanwhile would
 * never be caught up.
 */
export function installReconnectAnnouncer(connection: WatchedConnection, target: EventTarget): void {
  let dropped = false;
  connection.bind("state_change", (change) => {
    const lost = change.previous === "connected" && change.current === "connecting";
    if (DROP_STATES.has(change.current) || lost) {
      dropped = true;
    } else if (change.current === "connected" && dropped) {
      dropped = false;
      dispatchWindowEvent("vorn:ws-reconnected", undefined, target);
    }
  });
}

export interface NudgedClient {
  connection: WatchedConnection;
  connect(): void;
}

/** Asks the connection to come back when the network, focus or visibility return, or it reports a loss. */
export function installReconnectNudges(client: NudgedClient, win: Window, doc: Document): void {
  const nudge = () => {
    const state = client.connection.state;
    if (state !== "connected" && state !== "connecting") client.connect();
  };
  win.addEventListener("online", nudge);
  win.addEventListener("focus", nudge);
  doc.addEventListener("visibilitychange", () => {
    if (doc.visibilityState === "visible") nudge();
  });
  client.connection.bind("state_change", (change) => {
    if (change.current === "unavailable" || change.current === "failed") nudge();
  });
}
