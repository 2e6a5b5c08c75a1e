// The template calls of the service and their queries; nothing changes in
// the caches before the service answers.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { apiClient } from "../../core/api";
import { cardSchema, type Card } from "../card-record";
import { cardModelSchema, parseCardModels, type CardModel } from "./card-model-record";

const dataOf = (answer: { data?: unknown }) => (answer.data as { data?: unknown } | null)?.data;

export async function listCardModels(environmentId: number): Promise<CardModel[]> {
  return parseCardModels(dataOf(await apiClient.get("/card-models", { params: { environment_id: environmentId } })));
}

export async function createCardModel(v: { card_id: number; environment_id: number; name: string }): Promise<CardModel> {
  return cardModelSchema.parse(dataOf(await apiClient.post("/card-models", v)));
}

export async function applyCardModel(v: { id: number; environment_id: number; pipeline_id?: number | null }): Promise<Card[]> {
  const answer = dataOf(await apiClient.post(`/card-models/${v.id}/apply`, { environment_id: v.environment_id, pipeline_id: v.pipeline_id ?? null }));
  const cards = (answer as { cards?: unknown } | null)?.cards;
  return Array.isArray(cards) ? cards.map((card) => cardSchema.parse(card)) : [];
}

export async function setDefaultCardModel(id: number): Promise<CardModel> {
  return cardModelSchema.parse(dataOf(await apiClient.put(`/card-models/${id}/default`)));
}

export async function clearDefaultCardModel(environmentId: number): Promise<void> {
  await apiClient.post("/card-models/clear-default", { environment_id: environmentId });
}

export async function getCardModelEditCard(id: number): Promise<Card> {
  return cardSchema.parse(dataOf(await apiClient.get(`/card-models/${id}/edit-card`)));
}

export async function deleteCardModel(id: number): Promise<void> {
  await apiClient.delete(`/card-models/${id}`);
}

export const cardModelsKey = (environmentId?: number | null) => ["card-models", environmentId ?? "none"] as const;

export function useCardModels(environmentId?: number | null, enabled = true) {
  return useQuery({
    queryKey: cardModelsKey(environmentId),
    queryFn: () => listCardModels(environmentId!),
    enabled: enabled && !!environmentId,
    staleTime: 30_000,
  });
}

/** A template write that refreshes every template list once the service answers. */
function useModelWrite<V, R>(call: (variables: V) => Promise<R>) {
  const client = useQueryClient();
  return useMutation({ mutationFn: call, onSuccess: () => void client.invalidateQueries({ queryKey: ["card-models"] }) });
}

export const useCreateCardModel = () => useModelWrite(createCardModel);
export const useSetDefaultCardModel = () => useModelWrite(setDefaultCardModel);
export const useClearDefaultCardModel = () => useModelWrite(clearDefaultCardModel);
export const useDeleteCardModel = () => useModelWrite(deleteCardModel);

export function useApplyCardModel() {
  const client = useQueryClient();
  return useMutation({ mutationFn: applyCardModel, onSuccess: () => void client.invalidateQueries({ queryKey: ["cardDataV2"] }) });
}
