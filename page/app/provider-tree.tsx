import { PROVIDER_SLOTS, type ProviderEntry, type ProviderSlot } from "../core/boot/provider-slots";
import type { ReactNode } from "react";

/**
 * Stacks the entries in the order of their slots around `inner`: a provider
 * wraps every entry after it, a sibling is rendered before them. Only the
 * given `slots` are stacked here (the frame's or the signed-in application's);
 * an entry in another slot, or two entries in one slot, are a wiring fault and
 * stop the start.
 */
export function stackProviders(entries: readonly ProviderEntry[], inner: ReactNode, slots: readonly ProviderSlot[] = PROVIDER_SLOTS): ReactNode {
  const bySlot = new Map<string, ProviderEntry>();
  for (const entry of entries) {
    if (!slots.includes(entry.slot)) throw new Error(`the slot "${entry.slot}" is not stacked here`);
    if (bySlot.has(entry.slot)) throw new Error(`two providers in the slot "${entry.slot}"`);
    bySlot.set(entry.slot, entry);
  }
  let node = inner;
  for (const slot of [...slots].reverse()) {
    const entry = bySlot.get(slot);
    if (!entry) continue;
    if ("provider" in entry) {
      const Provider = entry.provider;
      node = <Provider>{node}</Provider>;
    } else {
      const Sibling = entry.sibling;
      node = (
        <>
          <Sibling />
          {node}
        </>
      );
    }
  }
  return node;
}
