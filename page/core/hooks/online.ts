import { useSyncExternalStore } from "react";
import { onlineManager } from "@tanstack/react-query";

const isOnline = () => onlineManager.isOnline();

/** Whether the query cache counts the browser as online (the connection-state provider keeps it told). */
export function useIsOnline(): boolean {
  return useSyncExternalStore(onlineManager.subscribe.bind(onlineManager), isOnline, isOnline);
}
