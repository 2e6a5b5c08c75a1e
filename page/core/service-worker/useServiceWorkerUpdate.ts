import { useEffect, useRef, useState } from "react";
import { registerServiceWorker } from "./register";

const UPDATE_CHECK_MS = 3_600_000;

export interface ServiceWorkerUpdate {
  temVersaoNova: boolean;
  atualizarAgora: () => Promise<void>;
}

/** Registers the worker once and tells when a new version waits. */
export function useServiceWorkerUpdate(): ServiceWorkerUpdate {
  const [temVersaoNova, setTemVersaoNova] = useState(false);
  const update = useRef<() => Promise<void>>(async () => undefined);
  useEffect(() => {
    update.current = registerServiceWorker({
      immediate: true,
      onNeedRefresh: () => setTemVersaoNova(true),
      onRegisteredSW: (_url, registration) => {
        if (!registration) return;
        // The timer lives as long as the page; a failed check (offline) waits for the next hour.
        setInterval(() => void registration.update().catch(() => undefined), UPDATE_CHECK_MS);
      },
    });
  }, []);
  return { temVersaoNova, atualizarAgora: () => update.current() };
}
