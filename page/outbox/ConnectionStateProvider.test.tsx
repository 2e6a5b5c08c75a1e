import "fake-indexeddb/auto";
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, render, screen } from "@testing-library/react";
import { onlineManager } from "@tanstack/react-query";
import { OutboxWorld, until } from "./testkit/harness";
import { ConnectionStateProvider, useConnectionState } from "./ConnectionStateProvider";

const toast = vi.hoisted(() => ({ success: vi.fn() }));
vi.mock("../core/ui/toast", () => ({ toast }));

let world: OutboxWorld;
afterEach(() => {
  world.dispose();
  onlineManager.setOnline(true);
});

function Shown() {
  const { online, pending } = useConnectionState();
  return <p data-testid="state">{`${online ? "online" : "offline"} ${pending}`}</p>;
}

describe("connection state", () => {
  it("follows the browser's events and the outbox's open actions, and says when the connection is back", async () => {
    world = new OutboxWorld();
    const { engine } = world.tab();
    render(
      <ConnectionStateProvider outbox={() => engine}>
        <Shown />
      </ConnectionStateProvider>,
    );
    const state = () => screen.getByTestId("state").textContent;
    expect(state()).toBe("online 0");

    act(() => void window.dispatchEvent(new Event("offline")));
    expect(onlineManager.isOnline()).toBe(false);
    await act(async () => {
      await engine.enqueueAction({ entity: "cards", entityId: "1", type: "update", payload: { op: "move" } });
      await engine.enqueueAction({ entity: "cards", entityId: "2", type: "update", payload: { op: "update" } });
    });
    await act(() => until(() => state() === "offline 2", "two open actions counted"));

    act(() => void window.dispatchEvent(new Event("online")));
    expect(state()).toBe("online 2");
    expect(onlineManager.isOnline()).toBe(true);
    expect(toast.success).toHaveBeenCalledWith("Você está online novamente!", { description: "Sua conexão foi restaurada." });
  });
});
