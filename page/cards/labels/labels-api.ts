// The label calls of the service: an environment's list and its changes.
// Placing labels on cards travels through the card outbox (field-calls.ts).
import { apiClient } from "../../core/api";
import { labelCardSchema, parseLabels, type LabelCard } from "./label-records";

export async function getLabels(environmentId: number): Promise<LabelCard[]> {
  return parseLabels((await apiClient.get(`/labels-card/${environmentId}`)).data);
}

export interface LabelDraft {
  name: string;
  color: string;
  environment_id: number;
}

export async function createLabel(draft: LabelDraft & { sort: number }): Promise<LabelCard> {
  const answer = (await apiClient.post("/label-card", draft)).data as { tag?: unknown } | null;
  return labelCardSchema.parse(answer?.tag);
}

export async function updateLabel(id: number, draft: LabelDraft): Promise<void> {
  await apiClient.put(`/label-card/${id}`, draft);
}

export async function deleteLabel(id: number): Promise<void> {
  await apiClient.delete(`/label-card/${id}`);
}

export const labelsKey = (environmentId: number | null | undefined) => ["labels-card", environmentId] as const;
/** The bulk bar's and settings' copy of an environment's labels. */
export const environmentTagsKey = (environmentId: number | null | undefined) => ["environment-tags", environmentId] as const;
export const LABELS_FRESH_MS = 5 * 60_000;
