// The environment endpoints: list, create, edit, delete, favourites and the
// folder tree the environments sit in. Answers are parsed here once.
import { z } from "zod";
import { apiClient } from "../../core/api";
import { normalizeEnvironment, type Environment } from "../environment";
import type { EnvironmentRole } from "../roles";

/** The environments of a list answer, leaving out rows the page cannot use. */
export function parseEnvironmentList(value: unknown): Environment[] {
  const rows = Array.isArray(value) ? value : [];
  return rows.map((row) => normalizeEnvironment(row)).filter((e): e is Environment => e !== null);
}

const listAnswer = z.looseObject({ environments: z.array(z.unknown()).default([]) });

export async function listUserEnvironments(enterpriseId: number): Promise<Environment[]> {
  const answer = await apiClient.get("/environment/user", { params: { enterprise_id: enterpriseId }, withCredentials: true });
  return parseEnvironmentList(listAnswer.parse(answer.data ?? {}).environments);
}

export interface CreateEnvironmentBody {
  name: string;
  user_id: number;
  enterprise_id: number;
  permission: "public" | "private";
  photo: string;
  folder_id: number | null;
  lead: true;
  color: string;
  old_environment_id?: number;
}

export async function createEnvironment(body: CreateEnvironmentBody): Promise<Environment> {
  const answer = (await apiClient.post("/environment", body)).data as { environment?: unknown } | undefined;
  const environment = normalizeEnvironment(answer?.environment);
  if (!environment) throw new Error("A resposta da criação do ambiente não traz o ambiente.");
  return environment;
}

/** Only the fields given are sent: a field left out keeps its value on the service. */
export interface EnvironmentChange {
  id: number;
  enterprise_id: number;
  name?: string;
  photo?: string;
  lead?: boolean;
  color?: string;
  folder_id?: number | null;
}

export async function updateEnvironment({ id, ...body }: EnvironmentChange): Promise<void> {
  await apiClient.put(`/environment/${id}`, body);
}

export async function updateEnvironmentColorEmoji(body: { id: number; color: string | null; photo: string | null }): Promise<void> {
  await apiClient.put("/environment/color/emoji", body);
}

export interface DeleteEnvironmentOptions {
  migrate_shared_cards: boolean;
  copy_custom_fields: boolean;
  copy_field_files: boolean;
}

export const DEFAULT_DELETE_OPTIONS: DeleteEnvironmentOptions = { migrate_shared_cards: true, copy_custom_fields: true, copy_field_files: true };

export async function deleteEnvironment(id: number, options: DeleteEnvironmentOptions = DEFAULT_DELETE_OPTIONS): Promise<void> {
  await apiClient.delete(`/environment/${id}`, { data: options });
}

const previewSchema = z.object({
  total: z.coerce.number().catch(0),
  destination_environments: z.array(z.looseObject({ id: z.coerce.number(), name: z.string().catch(""), cards: z.coerce.number().catch(0) })).catch([]),
  custom_fields: z.looseObject({ total: z.coerce.number().catch(0) }).catch({ total: 0 }),
  cards: z
    .array(z.looseObject({ has_custom_fields: z.boolean().catch(false), was_trashed: z.boolean().catch(false), becomes_root_task: z.boolean().catch(false) }))
    .catch([]),
});
export type SharedCardsPreview = z.infer<typeof previewSchema>;

export async function getSharedCardsPreview(id: number): Promise<SharedCardsPreview> {
  return previewSchema.parse((await apiClient.get(`/environment/${id}/shared-cards-preview`)).data);
}

const favoriteAnswer = z.looseObject({ data: z.looseObject({ is_favorite: z.boolean().optional() }).optional() });

/** The new favourite state, when the answer tells it. */
export async function toggleFavorite(id: number): Promise<boolean | undefined> {
  return favoriteAnswer.parse((await apiClient.post(`/environment/${id}/favorite`)).data ?? {}).data?.is_favorite;
}

export async function environmentsByPermission(minimum: EnvironmentRole): Promise<Environment[]> {
  const answer = await apiClient.get("/environments/by-permission", { params: { min_permission: minimum } });
  return parseEnvironmentList(listAnswer.parse(answer.data ?? {}).environments);
}

const tagsAnswer = z.looseObject({ tags: z.array(z.looseObject({ name: z.string(), color: z.string().nullish() })).catch([]) });
export type EnvironmentTag = z.infer<typeof tagsAnswer>["tags"][number];

/** The environment's labels. */
export async function getEnvironmentTags(id: number): Promise<EnvironmentTag[]> {
  return tagsAnswer.parse((await apiClient.get(`/environment/${id}/tags`)).data ?? {}).tags;
}

/** The board view a new environment opens on for its creator. */
export async function postFirstBoardView(userId: number, environmentId: number): Promise<void> {
  await apiClient.post("/view-pipeline-user", { all_view_id: "1", user_id: userId, environment_id: environmentId });
}

export const environmentApi = { environmentsByPermission, toggleFavorite };
