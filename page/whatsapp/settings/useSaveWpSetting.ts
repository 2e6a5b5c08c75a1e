import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useDialog } from "../../core/boot/dialog-context";
import { toast } from "../../core/ui";
import { useEnvironmentContext, type Environment } from "../../environments";
import { SAVE_FAILED_TEXT } from "./wp-settings-texts";

/**
 * Saves one WhatsApp setting of the current environment: on success the
 * environment on screen takes the new values, its cached queries refresh, a
 * toast confirms and the dialog closes.
 */
export function useSaveWpSetting<T>(save: (environmentId: number, value: T) => Promise<void>, fields: (value: T) => Partial<Environment>, done: string) {
  const client = useQueryClient();
  const { environment, setEnvironment } = useEnvironmentContext();
  const { closeDialog } = useDialog();
  return useMutation({
    mutationFn: (value: T) => {
      if (!environment) return Promise.reject(new Error(SAVE_FAILED_TEXT));
      return save(environment.id, value);
    },
    onSuccess: (_answer, value) => {
      const id = environment!.id;
      setEnvironment((current) => (current && current.id === id ? { ...current, ...fields(value) } : current));
      void client.invalidateQueries({ queryKey: ["environment", id] });
      toast.success(done);
      closeDialog();
    },
    onError: () => toast.error(SAVE_FAILED_TEXT),
  });
}
