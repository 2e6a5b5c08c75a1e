import { useCallback, useEffect, useRef } from "react";
import { useAuth } from "../../auth";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";
import { isInDndSchedule } from "./dnd-schedule";
import { setManualDndOverride } from "./manual-dnd";
import { preferenceCalls, useNotificationPreferences } from "./preferences-api";

/** The manual switch and whether the schedule holds it on. */
export function useDndToggle() {
  const { user, updateUserContext } = useAuth();
  const preferences = useNotificationPreferences();
  const latestUser = useRef(user);
  useEffect(() => {
    latestUser.current = user;
  });
  const waiting = useRef(false);
  const isScheduledActive = preferences ? isInDndSchedule(preferences.dnd) : false;
  const effectiveDnd = user?.dnd === true || isScheduledActive;

  const toggle = useCallback(
    async (value: boolean) => {
      // A second click while the first waits for the service is ignored.
      if (waiting.current || !latestUser.current) return;
      waiting.current = true;
      const write = (dnd: boolean) => {
        setManualDndOverride(dnd);
        if (latestUser.current) updateUserContext({ ...latestUser.current, dnd });
      };
      write(value);
      try {
        await preferenceCalls.setManualDnd(value);
        toast.success(value ? i18n.t("dnd_activated", "Não Perturbe ativado") : i18n.t("dnd_deactivated", "Não Perturbe desativado"));
      } catch {
        write(!value);
        toast.error(i18n.t("error_updating_status", "Erro ao atualizar status"));
      } finally {
        waiting.current = false;
      }
    },
    [updateUserContext],
  );

  return { effectiveDnd, isScheduledActive, toggle };
}
