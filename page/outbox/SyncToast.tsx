import { useEffect } from "react";
import { useTranslation } from "react-i18next";
import { toast } from "../core/ui/toast";
import type { SyncEngine } from "./sync";

export const SYNC_TOAST_ID = "syncing";
export const SYNC_TOAST_MIN_MS = 500;
/** Apart from the other toasts' stack (bottom right), so neither hides the other. */
export const SYNC_TOAST_POSITION = "bottom-center";

let showings = 0;

/** Shows "Sincronizando…" while a sync runs, for at least half a second. */
export function SyncToastOf({ sync }: { sync: SyncEngine }) {
  const { t } = useTranslation();
  const text = t("syncing", "Sincronizando…");
  useEffect(() => {
    let shownAt: number | undefined;
    let shown = "";
    let hide: ReturnType<typeof setTimeout> | undefined;
    const unsubscribe = sync.onSyncEvent((event) => {
      clearTimeout(hide);
      hide = undefined;
      if (event.tipo === "inicio") {
        if (shownAt === undefined) {
          shownAt = Date.now();
          // A fresh id each time: the toaster merges a toast raised under the id of one still
          // leaving into the leaving one, and the new bar would go with it.
          shown = `${SYNC_TOAST_ID}-${++showings}`;
          toast.loading(text, { id: shown, position: SYNC_TOAST_POSITION });
        }
        return;
      }
      if (shownAt === undefined) return;
      const remove = () => {
        toast.dismiss(shown);
        shownAt = undefined;
        hide = undefined;
      };
      const left = shownAt + SYNC_TOAST_MIN_MS - Date.now();
      if (left <= 0) remove();
      else hide = setTimeout(remove, left);
    });
    return () => {
      clearTimeout(hide);
      unsubscribe();
      // no later event will reach this bar
      if (shownAt !== undefined) toast.dismiss(shown);
    };
  }, [sync, text]);
  return null;
}
