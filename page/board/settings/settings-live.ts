// While the dialog is open it hears the environment's channel: changes made
// elsewhere refresh the lists it shows.
import { useQueryClient } from "@tanstack/react-query";
import { useEnvironmentChannel } from "../../core/push";
import { settingsColumnsKey } from "./column-settings";
import { settingsLabelsKey } from "./label-settings";
import { announceColumnsUpdated } from "./settings-events";

export function useSettingsLiveUpdates(companyId: number | undefined, environmentId: number, onRenamed: (name: string) => void) {
  const client = useQueryClient();
  const invalidate = (...keys: ReadonlyArray<readonly unknown[]>) => {
    for (const queryKey of keys) void client.invalidateQueries({ queryKey });
  };
  const columnsChanged = () => {
    invalidate(settingsColumnsKey(environmentId));
    announceColumnsUpdated(environmentId);
  };
  const labelsChanged = () => invalidate(settingsLabelsKey(environmentId));
  useEnvironmentChannel(companyId, environmentId, {
    "environment.updated": (payload: unknown) => {
      invalidate(["environments"], ["folders"], ["environment-members", String(environmentId)]);
      const pushed = (payload as { environment?: { id?: unknown; name?: unknown } } | null)?.environment;
      if (Number(pushed?.id) === environmentId && typeof pushed?.name === "string") onRenamed(pushed.name);
    },
    "environment.permission.updated": () => invalidate(["environment-members", String(environmentId)], ["environments"]),
    "pipeline.updated": columnsChanged,
    // the stand-in also tells of each column and label it makes or removes
    "pipeline.created": columnsChanged,
    "pipeline.deleted": columnsChanged,
    "environment.tags.updated": labelsChanged,
    "label-card.created": labelsChanged,
    "label-card.updated": labelsChanged,
    "label-card.deleted": labelsChanged,
    "field.visibility.updated": () => {
      invalidate(["environments"]);
      announceColumnsUpdated(environmentId);
    },
  });
}
