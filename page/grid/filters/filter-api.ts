// The service calls of saved filters and card creators. Errors reach callers
// as the client's own failures so `filterErrorMessage` can read the answer.
import { apiClient } from "../../core/api";
import type { CardFilters, ViewKey } from "./card-filters";
import { normalizeDefaultFilterSet, normalizeSessionFilterSet, type DefaultFilterSet, type SessionFilterSet } from "./filter-sets";

export interface CardCreator {
  id: number;
  name: string;
  color: string | null;
  letter: string | null;
  photo: string | null;
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const textOrNull = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);

/** What an unexpected answer looked like, without any of its content. */
function shapeOf(value: unknown): string {
  if (Array.isArray(value)) return "array";
  if (isObject(value)) return `object with keys [${Object.keys(value).slice(0, 10).join(", ")}]`;
  return typeof value;
}

export function parseCardCreators(body: unknown): CardCreator[] {
  const list = Array.isArray(body)
    ? body
    : isObject(body)
      ? [body.data, body.users, body.creators, body.card_creators].find(Array.isArray)
      : undefined;
  if (!list) throw new Error(`[cardCreators] unexpected response shape: ${shapeOf(body)}`);
  return list.filter(isObject).flatMap((raw) => {
    const id = Number(raw.id);
    if (!Number.isFinite(id)) return [];
    return [{ id, name: typeof raw.name === "string" ? raw.name : "", color: textOrNull(raw.color), letter: textOrNull(raw.letter), photo: textOrNull(raw.photo) }];
  });
}

export const filterApi = {
  async getDefaultFilters(environmentId: number | string): Promise<DefaultFilterSet> {
    const { data } = await apiClient.get(`/environments/${environmentId}/default-filter`, { firstScreen: true });
    return normalizeDefaultFilterSet(data);
  },
  async saveDefaultFilter(environmentId: number | string, view: ViewKey, filter: CardFilters): Promise<DefaultFilterSet> {
    const { data } = await apiClient.put(`/environments/${environmentId}/default-filter`, { filter }, { params: { view } });
    return normalizeDefaultFilterSet(data);
  },
  async getSessionFilters(environmentId: number | string): Promise<SessionFilterSet> {
    const { data } = await apiClient.get(`/environments/${environmentId}/my-session-filters`, { firstScreen: true });
    return normalizeSessionFilterSet(data);
  },
  async saveSessionFilters(environmentId: number | string, view: ViewKey, filters: CardFilters): Promise<SessionFilterSet> {
    const { data } = await apiClient.put(`/environments/${environmentId}/my-session-filters`, { filters }, { params: { view } });
    return normalizeSessionFilterSet(data);
  },
  async getEnvironmentCardCreators(environmentId: number | string): Promise<CardCreator[]> {
    const { data } = await apiClient.get(`/environment/${environmentId}/card-creators`);
    return parseCardCreators(data);
  },
  async getEnterpriseCardCreators(enterpriseUuid: string): Promise<CardCreator[]> {
    const { data } = await apiClient.get(`/enterprise/${enterpriseUuid}/card-creators`);
    return parseCardCreators(data);
  },
};
