import { useEffect, type ReactNode } from "react";
import { onlineManager } from "@tanstack/react-query";
import { i18n } from "../translations/translations";
import { toast } from "../ui/toast";

/** Keeps the query cache's online state equal to the browser's and announces a restored connection. */
export function ConnectivityProvider({ children }: { children: ReactNode }) {
  useEffect(() => {
    onlineManager.setOnline(navigator.onLine);
    const offline = () => onlineManager.setOnline(false);
    const online = () => {
      onlineManager.setOnline(true);
      toast.success(i18n.t("back_online", "Você está online novamente!"), {
        description: i18n.t("connection_restored", "Sua conexão foi restaurada."),
      });
    };
    window.addEventListener("offline", offline);
    window.addEventListener("online", online);
    return () => {
      window.removeEventListener("offline", offline);
      window.removeEventListener("online", online);
    };
  }, []);
  return children;
}
