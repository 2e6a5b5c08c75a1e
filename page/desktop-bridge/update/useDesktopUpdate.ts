import { useEffect, useSyncExternalStore } from "react";
import { isDesktop } from "../desktop-bridge";
import { shellUpdaterDeps } from "./shell-updater";
import { DesktopUpdater, INITIAL_UPDATE_STATE, type UpdateState } from "./update-machine";

const CHECK_EVERY_MS = 60 * 60 * 1000;

// One state per page: the sidebar and the sign-in page share it, so an update is downloaded once.
let updater: DesktopUpdater | null = null;
const shared = () => (updater ??= new DesktopUpdater(shellUpdaterDeps));
const noSubscription = () => () => undefined;
const initial = () => INITIAL_UPDATE_STATE;

export interface DesktopUpdate extends UpdateState {
  apply: () => Promise<void>;
}

/** The shell's update, checked at mount and every hour; on the web it stays idle and asks nothing. */
export function useDesktopUpdate(): DesktopUpdate {
  const desktop = isDesktop();
  const state = useSyncExternalStore(desktop ? shared().subscribe : noSubscription, desktop ? () => shared().current : initial);
  useEffect(() => {
    if (!desktop) return;
    const run = () => void shared().checkAndDownload();
    run();
    const timer = setInterval(run, CHECK_EVERY_MS);
    return () => clearInterval(timer);
  }, [desktop]);
  return { ...state, apply: () => (desktop ? shared().apply() : Promise.resolve()) };
}
