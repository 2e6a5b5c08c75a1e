import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { withApiErrors } from "../../core/api";
import { parseCategoryList, parseEnvironmentModel, parseEnvironmentModels, type EnvironmentModel, type TemplateCategoryRecord } from "../../environments";
import { adminApiClient } from "../session";

export interface ModelCategory extends TemplateCategoryRecord {
  id: number;
  slug: string;
}

export interface CategoryInput {
  name?: string;
  slug?: string;
  description?: string;
  color?: string;
  thumbnail?: File;
}

const FRESH_MS = 30_000;
const unwrap = (answer: { data: unknown }) => (answer.data && typeof answer.data === "object" ? (answer.data as { data?: unknown }).data : undefined);
/** A list that may come as the array itself or as a page whose `data` is the array. */
const listOf = (value: unknown) => parseEnvironmentModels(Array.isArray(value) ? value : (value as { data?: unknown } | undefined)?.data);

function categoryForm(input: CategoryInput, method?: "PUT"): FormData {
  const form = new FormData();
  for (const field of ["name", "slug", "description", "color"] as const) {
    const value = input[field];
    if (value) form.append(field, value);
  }
  if (input.thumbnail) form.append("thumbnail", input.thumbnail);
  if (method) form.append("_method", method);
  return form;
}

const calls = {
  async list(filters: Record<string, string>): Promise<EnvironmentModel[]> {
    return listOf(unwrap(await adminApiClient.get("/admin/environment-models", { params: filters })));
  },
  async pending(): Promise<EnvironmentModel[]> {
    return listOf(unwrap(await adminApiClient.get("/admin/environment-models/pending")));
  },
  async get(id: string): Promise<EnvironmentModel | null> {
    return parseEnvironmentModel(unwrap(await adminApiClient.get(`/admin/environment-models/${encodeURIComponent(id)}`)));
  },
  async approve(id: number): Promise<void> {
    await adminApiClient.post(`/admin/environment-models/${id}/approve`);
  },
  async reject(id: number): Promise<void> {
    await adminApiClient.post(`/admin/environment-models/${id}/reject`);
  },
  async categories(): Promise<ModelCategory[]> {
    const answer = await adminApiClient.get("/environment-model-categories");
    return parseCategoryList(answer.data).flatMap((c) => (c.id === undefined ? [] : [{ ...c, id: c.id, slug: c.slug ?? "" }]));
  },
  async createCategory(input: CategoryInput): Promise<void> {
    await adminApiClient.post("/admin/environment-model-categories", categoryForm(input));
  },
  async updateCategory(id: number, input: CategoryInput): Promise<void> {
    await adminApiClient.post(`/admin/environment-model-categories/${id}`, categoryForm(input, "PUT"));
  },
  async deleteCategory(id: number): Promise<void> {
    await adminApiClient.delete(`/admin/environment-model-categories/${id}`);
  },
};

export const adminTemplatesApi = withApiErrors(calls);

export const useAdminModels = (filters: Record<string, string>) =>
  useQuery({ queryKey: ["admin", "environment-models", filters], queryFn: () => adminTemplatesApi.list(filters), staleTime: FRESH_MS });

export const usePendingModels = () =>
  useQuery({ queryKey: ["admin", "environment-models", "pending"], queryFn: () => adminTemplatesApi.pending(), staleTime: FRESH_MS });

export const useAdminModel = (id: string | undefined) =>
  useQuery({ queryKey: ["admin", "environment-models", "detail", id], queryFn: () => adminTemplatesApi.get(id!), enabled: Boolean(id) });

export const useModelCategories = () => useQuery({ queryKey: ["admin", "model-categories"], queryFn: () => adminTemplatesApi.categories(), staleTime: FRESH_MS });

export function useReviewModel(action: "approve" | "reject") {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: (id: number) => adminTemplatesApi[action](id),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: ["admin", "environment-models"] }),
  });
}

export function useCategoryMutations() {
  const queryClient = useQueryClient();
  const onSuccess = () => queryClient.invalidateQueries({ queryKey: ["admin", "model-categories"] });
  return {
    create: useMutation({ mutationFn: (input: CategoryInput) => adminTemplatesApi.createCategory(input), onSuccess }),
    update: useMutation({ mutationFn: ({ id, input }: { id: number; input: CategoryInput }) => adminTemplatesApi.updateCategory(id, input), onSuccess }),
    remove: useMutation({ mutationFn: (id: number) => adminTemplatesApi.deleteCategory(id), onSuccess }),
  };
}

/** The message of a failed staff call, else the page's own text. */
export const failureText = (failure: unknown, fallback: string) => (failure instanceof Error && failure.message ? failure.message : fallback);
