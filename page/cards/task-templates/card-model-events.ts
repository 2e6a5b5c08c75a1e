// Another tab or person changed an environment's templates: the menu beside
// the new-task button follows at once instead of at its next read.
import type { QueryClient } from "@tanstack/react-query";
import type { PushHandlerMap } from "../../core/push";
import { cardModelsKey } from "./card-model-api";
import { cardModelSchema, type CardModel } from "./card-model-record";

type Payload = Record<string, unknown> | null | undefined;

const byName = (a: CardModel, b: CardModel) => a.name.localeCompare(b.name, undefined, { sensitivity: "base" }) || a.id - b.id;

/** The list with the template in place of its copy (or added), in the service's order. */
export function withModel(list: CardModel[], model: CardModel): CardModel[] {
  return [...list.filter((m) => m.id !== model.id), model].sort(byName);
}

const idOf = (value: unknown): number | undefined => (typeof value === "number" && Number.isInteger(value) && value > 0 ? value : undefined);

/**
 * The template events of an environment's channel. Each patches the cached
 * list of that environment; one it cannot read has the list read again.
 * Repeats change nothing more.
 */
export function cardModelEventMap(client: QueryClient, currentEnvironmentId: number): PushHandlerMap {
  const patch = (payload: Payload, change: (list: CardModel[]) => CardModel[] | undefined) => {
    const key = cardModelsKey(idOf(payload?.environment_id) ?? currentEnvironmentId);
    const list = client.getQueryData<CardModel[]>(key);
    if (!list) return;
    const next = change(list);
    if (next) client.setQueryData(key, next);
    else void client.invalidateQueries({ queryKey: key });
  };
  const upsert = (payload: Payload) =>
    patch(payload, (list) => {
      const model = cardModelSchema.safeParse(payload?.model);
      return model.success ? withModel(list, model.data) : undefined;
    });
  return {
    "card-model.created": upsert,
    "card-model.updated": upsert,
    "card-model.deleted": (payload: Payload) =>
      patch(payload, (list) => {
        const id = idOf(payload?.model_id);
        return id === undefined ? undefined : list.filter((m) => m.id !== id);
      }),
    // at most one default: the named one, or none ("Vazio")
    "card-model.default_changed": (payload: Payload) =>
      patch(payload, (list) => {
        const id = payload?.default_model_id === null ? null : idOf(payload?.default_model_id);
        return id === undefined ? undefined : list.map((m) => ({ ...m, is_default: m.id === id }));
      }),
  };
}
