import { apiClient } from "../core/api";
import { unwrapEnvironmentAnswer, type Environment, type ViewOption } from "./environment";

/** GET /environment/{uuid}/uuid, never from a cache; null when the answer holds no usable environment. */
export async function getEnvironmentByUuid(uuid: string): Promise<Environment | null> {
  const answer = await apiClient.get(`/environment/${encodeURIComponent(uuid)}/uuid`, { params: { _t: Date.now() }, firstScreen: true });
  return unwrapEnvironmentAnswer(answer.data);
}

export interface FieldVisibilityBody {
  field: string;
  view_option: ViewOption;
  level?: number;
}

/** PUT /environment/{uuid}/field-visibility; the answer's data may carry the new level map. */
export async function putFieldVisibility(environmentUuid: string, body: FieldVisibilityBody): Promise<unknown> {
  const answer = await apiClient.put(`/environment/${encodeURIComponent(environmentUuid)}/field-visibility`, body);
  return answer.data;
}
