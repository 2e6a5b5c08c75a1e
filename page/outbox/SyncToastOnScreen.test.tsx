import "fake-indexeddb/auto";
import { afterEach, expect, it } from "vitest";
import { act, render, waitFor } from "@testing-library/react";
import { Toaster } from "../core/ui/toaster";
import { OutboxWorld, until } from "./testkit/harness";
import { SyncEngine } from "./sync";
import { SyncToastOf } from "./SyncToast";

// Against the real toaster: what reaches the screen, not which calls were made.
let world: OutboxWorld;
afterEach(() => world.dispose());

const syncBars = () => [...document.querySelectorAll("[data-sonner-toast]")].filter((node) => node.textContent?.includes("Sincronizando…"));
const leaving = (node: Element) => node.getAttribute("data-removed") === "true";

it("a sync that starts while the last one's bar is leaving gets a bar of its own that stays while it runs", async () => {
  world = new OutboxWorld();
  const { db, engine } = world.tab();
  const releases: (() => void)[] = [];
  const sync = new SyncEngine({
    db,
    outbox: engine,
    isOnline: () => true,
    transport: () => new Promise((resolve) => releases.push(() => resolve({ data: { seq: 1, resources: {} } }))),
  });
  render(
    <>
      <Toaster />
      <SyncToastOf sync={sync} />
    </>,
  );

  let first!: Promise<unknown>;
  act(() => {
    first = sync.sync();
  });
  await act(() => until(() => releases.length === 1, "the first sync's request"));
  await waitFor(() => expect(syncBars()).toHaveLength(1));
  await act(async () => {
    releases[0]!();
    await first;
  });
  // the bar keeps its half second, then starts leaving
  await waitFor(() => expect(syncBars().every(leaving)).toBe(true), { timeout: 2_000 });

  act(() => void sync.sync());
  await act(() => until(() => releases.length === 2, "the second sync's request"));
  // the leaving bar goes; the running sync's bar is there and stays
  await waitFor(() => expect(syncBars().map(leaving)).toEqual([false]), { timeout: 2_000 });
  releases[1]!();
});
