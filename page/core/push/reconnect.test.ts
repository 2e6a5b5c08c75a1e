import { describe, expect, it, vi } from "vitest";
import {
  installReconnectAnnouncer,
  installReconnectNudges,
  type ConnectionState,
  type StateChange,
} from "./reconnect";

class FakeConnection {
  state: ConnectionState = "initialized";
  private readonly listeners: Array<(change: StateChange) => void> = [];
  bind(_event: string, callback: (change: StateChange) => void) {
    this.listeners.push(callback);
  }
  move(current: ConnectionState) {
    const previous = this.state;
    this.state = current;
    for (const listener of this.listeners) listener({ previous, current });
  }
}

function announcements(steps: ConnectionState[]): number {
  const connection = new FakeConnection();
  const target = new EventTarget();
  const seen = vi.fn();
  target.addEventListener("vorn:ws-reconnected", seen);
  installReconnectAnnouncer(connection, target);
  for (const step of steps) connection.move(step);
  return seen.mock.calls.length;
}

describe("vorn:ws-reconnected", () => {
  it.each<[string, ConnectionState[], number]>([
    ["first connect", ["connecting", "connected"], 0],
    ["drop to unavailable then connected", ["connecting", "connected", "unavailable", "connecting", "connected"], 1],
    ["several drops before one recovery", ["connected", "disconnected", "unavailable", "failed", "connecting", "connected"], 1],
    ["two separate recoveries", ["connected", "unavailable", "connected", "disconnected", "connected"], 2],
    ["a drop never recovered", ["connected", "unavailable", "connecting"], 0],
    ["a socket closed by the server, reconnected at once", ["connecting", "connected", "connecting", "connected"], 1],
  ])("%s dispatches %i", (_name, steps, count) => {
    expect(announcements(steps)).toBe(count);
  });
});

describe("reconnect nudges", () => {
  it("asks to connect on online, focus and visibility unless connected or connecting", () => {
    const connection = new FakeConnection();
    const client = { connection, connect: vi.fn() };
    installReconnectNudges(client, window, document);
    connection.state = "disconnected";
    window.dispatchEvent(new Event("online"));
    window.dispatchEvent(new Event("focus"));
    document.dispatchEvent(new Event("visibilitychange"));
    expect(client.connect).toHaveBeenCalledTimes(3);
    connection.state = "connecting";
    window.dispatchEvent(new Event("online"));
    expect(client.connect).toHaveBeenCalledTimes(3);
  });

  it("asks to connect when the connection reports unavailable or failed", () => {
    const connection = new FakeConnection();
    const client = { connection, connect: vi.fn() };
    installReconnectNudges(client, window, document);
    connection.move("unavailable");
    connection.move("failed");
    connection.move("disconnected");
    expect(client.connect).toHaveBeenCalledTimes(2);
  });
});
