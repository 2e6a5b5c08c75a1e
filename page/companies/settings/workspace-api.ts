import { z } from "zod";
import { apiClient } from "../../core/api";
import { parseEnterprise, type Enterprise } from "../types";

export interface WorkspaceForm {
  name: string;
  description: string;
  links: string;
  ddi: string;
}

const PhotoAnswer = z.object({ photo: z.string().nullish(), profile_photo_path: z.string().nullish() }).loose();

/** The company in an answer: its `enterprise`, else `data`, else the answer itself. */
function companyOf(answer: unknown): Enterprise | null {
  const record = (answer ?? {}) as Record<string, unknown>;
  return parseEnterprise(record.enterprise) ?? parseEnterprise(record.data) ?? parseEnterprise(answer);
}

/** PUT /enterprise/{id}: the workspace fields, sent with the signed-in user's id. */
export async function updateEnterprise(companyId: number, userId: number | undefined, form: WorkspaceForm): Promise<Enterprise | null> {
  const answer = await apiClient.put(`/enterprise/${companyId}`, { ...form, user_id: userId });
  return companyOf(answer.data);
}

/** The logo fields an answer carries: the whole company, or just the new address. */
export function logoChangesOf(answer: unknown): Partial<Enterprise> {
  const company = companyOf(answer);
  if (company) return company;
  const photo = PhotoAnswer.safeParse(answer);
  const address = photo.success ? (photo.data.photo ?? photo.data.profile_photo_path ?? null) : null;
  return { photo: address, profile_photo_path: address };
}

export async function addEnterpriseLogo(uuid: string, file: File): Promise<Partial<Enterprise>> {
  const form = new FormData();
  form.append("photo", file);
  const answer = await apiClient.post(`/enterprise/add-image/${encodeURIComponent(uuid)}`, form);
  return logoChangesOf(answer.data);
}

export async function removeEnterpriseLogo(uuid: string): Promise<Partial<Enterprise>> {
  const answer = await apiClient.delete(`/enterprise/remove-image/${encodeURIComponent(uuid)}`);
  return { ...logoChangesOf(answer.data), photo: null, profile_photo_path: null };
}
