// Which environment's share panel is open; the frame hosts one panel for every screen.
import { useSyncExternalStore } from "react";
import type { Environment } from "../environment";

let current: Environment | null = null;
const listeners = new Set<() => void>();

function set(next: Environment | null): void {
  current = next;
  for (const listener of listeners) listener();
}

export const openEnvironmentShare = (environment: Environment) => set(environment);
export const closeEnvironmentShare = () => set(null);

export function useShareRequest(): Environment | null {
  return useSyncExternalStore(
    (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    () => current,
  );
}
