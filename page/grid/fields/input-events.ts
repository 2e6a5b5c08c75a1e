// Field changes announced on the environment channel: every open view of the
// environment reads its fields and cards again, and the list its columns.
import type { QueryClient } from "@tanstack/react-query";
import { dispatchWindowEvent } from "../../core/events";
import type { PushHandlerMap } from "../../core/push";
import { environmentInputsKey, invalidateEnvironmentQueries } from "./input-keys";

export const INPUT_CARD_EVENTS = ["input-card.created", "input-card.updated", "input-card.deleted"] as const;

export function inputCardEventMap(client: QueryClient, currentEnvironmentId: number): PushHandlerMap {
  const environmentOf = (payload: unknown) => {
    const id = Number((payload as { environment_id?: unknown } | null)?.environment_id);
    return Number.isFinite(id) && id > 0 ? id : currentEnvironmentId;
  };
  const fieldsChanged = (payload: unknown) => {
    const id = environmentOf(payload);
    invalidateEnvironmentQueries(client, id);
    void client.invalidateQueries({ queryKey: environmentInputsKey(id) });
    dispatchWindowEvent("vorn:env-columns-updated", { environmentId: id });
  };
  const visibilityChanged = (payload: unknown) => {
    void client.invalidateQueries({ queryKey: ["environments"] });
    dispatchWindowEvent("vorn:env-columns-updated", { environmentId: environmentOf(payload) });
  };
  return { ...Object.fromEntries(INPUT_CARD_EVENTS.map((name) => [name, fieldsChanged])), "field.visibility.updated": visibilityChanged };
}
