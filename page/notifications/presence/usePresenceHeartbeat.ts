import { useEffect, useRef } from "react";
import { apiClient, getSessionItem, getStoredToken, setSessionItem } from "../../core/api";
import { settings } from "../../core/config";
import { generateUuid } from "../../core/db";
import { hasShellBridge } from "../../desktop-bridge";
import { startPageIdleTracker, startShellIdleTracker } from "./idle-trackers";

export const HEARTBEAT_MS = 30_000;
export const CONNECTION_ID_KEY = "vorn-connection-id";

/** This tab's connection id: made on first use, kept across reloads of the tab. */
export function connectionId(): string {
  const stored = getSessionItem(CONNECTION_ID_KEY);
  if (stored) return stored;
  const made = generateUuid();
  setSessionItem(CONNECTION_ID_KEY, made);
  return made;
}

const device = () => (hasShellBridge() ? "desktop" : "web");

/** The goodbye while the page unloads: outside the shared client, kept alive past the unload. */
export function sendPresenceDisconnect(): void {
  const token = getStoredToken();
  void fetch(`${settings.apiBaseUrl}/presence/disconnect`, {
    method: "POST",
    keepalive: true,
    headers: { "Content-Type": "application/json", ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: JSON.stringify({ connection_id: connectionId() }),
  }).catch(() => undefined);
}

/**
 * Reports this tab to the service every 30 seconds and on every change of
 * idleness. Each answer is the user's presence as the service settled it,
 * handed to `onAnswer`: the push that also tells it may have gone out before
 * this page's channel was subscribed.
 */
export function usePresenceHeartbeat(enabled: boolean, onVisible?: () => void, onAnswer?: (presence: unknown) => void): void {
  const visibleCallback = useRef(onVisible);
  const answerCallback = useRef(onAnswer);
  useEffect(() => {
    visibleCallback.current = onVisible;
    answerCallback.current = onAnswer;
  });
  useEffect(() => {
    if (!enabled) return;
    let idle = false;
    const beat = () =>
      void apiClient
        .post("/presence/heartbeat", { connection_id: connectionId(), device: device(), state: idle ? "idle" : "active" })
        .then((answer) => answerCallback.current?.(answer.data))
        .catch(() => undefined);
    const onIdle = (next: boolean) => {
      idle = next;
      beat();
    };
    const stopTracker = hasShellBridge() ? startShellIdleTracker(onIdle) : startPageIdleTracker(onIdle);
    beat();
    const timer = setInterval(beat, HEARTBEAT_MS);
    const onVisibility = () => {
      if (document.visibilityState !== "visible") return;
      beat();
      visibleCallback.current?.();
    };
    document.addEventListener("visibilitychange", onVisibility);
    window.addEventListener("pagehide", sendPresenceDisconnect);
    return () => {
      clearInterval(timer);
      stopTracker();
      document.removeEventListener("visibilitychange", onVisibility);
      window.removeEventListener("pagehide", sendPresenceDisconnect);
    };
  }, [enabled]);
}
