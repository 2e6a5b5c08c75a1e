import { useEffect, useRef, useState } from "react";
import { downloadsSettled } from "../boot/downloads-settled";
import { firstScreenShown } from "../boot/first-screen";
import { registerServiceWorker } from "./register";

const UPDATE_CHECK_MS = 3_600_000;
const IDLE_WAIT_MS = 2_000;
// The start's downloads come in waves (modules, then the screen's calls, then its next modules).
const DOWNLOADS_QUIET_MS = 1_000;
const DOWNLOADS_LONGEST_MS = 15_000;

export interface ServiceWorkerUpdate {
  temVersaoNova: boolean;
  atualizarAgora: () => Promise<void>;
}

/** Registers the worker once and tells when a new version waits. */
export function useServiceWorkerUpdate(): ServiceWorkerUpdate {
  const [temVersaoNova, setTemVersaoNova] = useState(false);
  const update = useRef<() => Promise<void>>(async () => undefined);
  useEffect(() => {
    // Installing fetches the whole precache list; started once the first screen
    // is up, its downloads have gone quiet and the page is idle, it does not
    // compete with that screen's modules and data.
    const registerWhenIdle = () => {
      update.current = registerServiceWorker({
        immediate: true,
        onNeedRefresh: () => setTemVersaoNova(true),
        onRegisteredSW: (_url, registration) => {
          if (!registration) return;
          // The timer lives as long as the page; a failed check (offline) waits for the next hour.
          setInterval(() => void registration.update().catch(() => undefined), UPDATE_CHECK_MS);
        },
      });
    };
    void firstScreenShown.then(() => downloadsSettled(DOWNLOADS_QUIET_MS, DOWNLOADS_LONGEST_MS)).then(() => {
      if (typeof requestIdleCallback === "function") requestIdleCallback(registerWhenIdle, { timeout: IDLE_WAIT_MS });
      else setTimeout(registerWhenIdle, 0);
    });
  }, []);
  return { temVersaoNova, atualizarAgora: () => update.current() };
}
