import { createContext, useContext, useEffect, useState, type ReactNode } from "react";
import { onlineManager } from "@tanstack/react-query";
import { liveQuery } from "dexie";
import { onLocalSessionChange } from "../core/db";
import { i18n } from "../core/translations/translations";
import { toast } from "../core/ui/toast";
import type { OutboxEngine } from "./engine";
import { pageOutbox } from "./pageOutbox";

export interface ConnectionState {
  online: boolean;
  /** Changes of the signed-in user still waiting in the outbox (pending or being sent). */
  pending: number;
}

const ConnectionStateContext = createContext<ConnectionState>({ online: true, pending: 0 });

const browserOnline = () => typeof navigator === "undefined" || navigator.onLine !== false;

/** How many open actions the outbox holds, followed in every tab through the shared table. */
function usePendingCount(outbox: () => OutboxEngine): number {
  const [pending, setPending] = useState(0);
  useEffect(() => {
    let subscription: { unsubscribe(): void } | undefined;
    const follow = () => {
      subscription?.unsubscribe();
      subscription = liveQuery(() => outbox().listOpenActions()).subscribe({
        next: (open) => setPending(open.length),
        error: () => setPending(0),
      });
    };
    follow();
    // whose actions count changes with the session, not with the table
    const stop = onLocalSessionChange(follow);
    return () => {
      stop();
      subscription?.unsubscribe();
    };
  }, [outbox]);
  return pending;
}

/**
 * The page's one source of whether the browser is online: keeps the query
 * cache told, says so when the connection comes back, and counts the changes
 * waiting to be sent.
 */
export function ConnectionStateProvider({ children, outbox = pageOutbox }: { children: ReactNode; outbox?: () => OutboxEngine }) {
  const [online, setOnline] = useState(browserOnline);
  const pending = usePendingCount(outbox);
  useEffect(() => {
    onlineManager.setOnline(browserOnline());
    const up = () => {
      setOnline(true);
      onlineManager.setOnline(true);
      toast.success(i18n.t("back_online", "Você está online novamente!"), {
        description: i18n.t("connection_restored", "Sua conexão foi restaurada."),
      });
    };
    const down = () => {
      setOnline(false);
      onlineManager.setOnline(false);
    };
    window.addEventListener("online", up);
    window.addEventListener("offline", down);
    return () => {
      window.removeEventListener("online", up);
      window.removeEventListener("offline", down);
    };
  }, []);
  return <ConnectionStateContext.Provider value={{ online, pending }}>{children}</ConnectionStateContext.Provider>;
}

export function useConnectionState(): ConnectionState {
  return useContext(ConnectionStateContext);
}
