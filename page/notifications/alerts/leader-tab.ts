import { generateUuid } from "../../core/db";
import { getLocalItem, setLocalItem } from "../../core/api";

export const LEADER_KEY = "vorn_active_tab_id";
export const LEADER_CHANNEL = "vorn:notif-tab-leader";

/** This page load's identity. */
export const TAB_ID = generateUuid();
let leader = getLocalItem(LEADER_KEY) ?? TAB_ID;
let channel: BroadcastChannel | null | undefined;

const leaderChannel = () => {
  if (channel === undefined) channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(LEADER_CHANNEL) : null;
  return channel;
};

/** The last focused tab alone shows the service's own alerts. */
export const isLeaderTab = () => leader === TAB_ID;

function claim(): void {
  if (!document.hasFocus()) return;
  leader = TAB_ID;
  setLocalItem(LEADER_KEY, TAB_ID);
  leaderChannel()?.postMessage(TAB_ID);
}

/** Follows focus across tabs; answers the function that stops following. */
export function followLeaderTab(): () => void {
  const target = leaderChannel();
  const onMessage = (event: MessageEvent) => {
    if (typeof event.data === "string") leader = event.data;
  };
  target?.addEventListener("message", onMessage);
  window.addEventListener("focus", claim);
  document.addEventListener("visibilitychange", claim);
  claim();
  return () => {
    target?.removeEventListener("message", onMessage);
    window.removeEventListener("focus", claim);
    document.removeEventListener("visibilitychange", claim);
  };
}
