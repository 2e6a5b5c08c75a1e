// Another tab or person changed an environment's labels: the pickers' and the
// bulk bar's lists of that environment are read again.
import type { QueryClient } from "@tanstack/react-query";
import type { PushHandlerMap } from "../../core/push";
import { environmentTagsKey, labelsKey } from "./labels-api";

export const LABEL_EVENTS = ["label-card.created", "label-card.updated", "label-card.deleted"] as const;

export function labelEventMap(client: QueryClient, currentEnvironmentId: number): PushHandlerMap {
  const refresh = (payload: { environment_id?: unknown } | null) => {
    const id = Number(payload?.environment_id ?? currentEnvironmentId);
    void client.invalidateQueries({ queryKey: labelsKey(id) });
    void client.invalidateQueries({ queryKey: environmentTagsKey(id) });
  };
  return Object.fromEntries(LABEL_EVENTS.map((name) => [name, refresh]));
}
