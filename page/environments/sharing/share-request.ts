// Which environment's share panel is open; the frame hosts one panel for every screen.
import { createStore, useStore } from "zustand";
import type { Environment } from "../environment";

const request = createStore<{ current: Environment | null }>()(() => ({ current: null }));

export const openEnvironmentShare = (environment: Environment) => request.setState({ current: environment });
export const closeEnvironmentShare = () => request.setState({ current: null });

export function useShareRequest(): Environment | null {
  return useStore(request, (state) => state.current);
}
