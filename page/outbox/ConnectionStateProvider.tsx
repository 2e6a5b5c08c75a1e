import { createContext, useContext, useEffect, useState, type ReactNode } from "react";
import { onlineManager } from "@tanstack/react-query";
import { useTranslation } from "react-i18next";
import { toast } from "../core/ui/toast";

const ConnectionState = createContext<boolean>(true);

const browserOnline = () => typeof navigator === "undefined" || navigator.onLine !== false;

/** Keeps the query cache and the page told whether the browser is online; says so when the connection comes back. */
export function ConnectionStateProvider({ children }: { children: ReactNode }) {
  const { t } = useTranslation();
  const [online, setOnline] = useState(browserOnline);
  useEffect(() => {
    onlineManager.setOnline(browserOnline());
    const up = () => {
      setOnline(true);
      onlineManager.setOnline(true);
      toast.success(t("connection_restored_title", "Você está online novamente!"), {
        description: t("connection_restored_description", "Sua conexão foi restaurada."),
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
  }, [t]);
  return <ConnectionState.Provider value={online}>{children}</ConnectionState.Provider>;
}

export function useConnectionState(): boolean {
  return useContext(ConnectionState);
}
