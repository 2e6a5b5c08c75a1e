import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { apiClient, withApiErrors } from "../../core/api";
import { parseEnvironmentModel, parseEnvironmentModels, type EnvironmentModel } from "./template-record";

export interface TemplateListParams {
  page?: number;
  filter?: "public" | "my";
  category?: string;
  search?: string;
  per_page?: number;
}

export interface TemplatePage {
  templates: EnvironmentModel[];
  lastPage: number;
}

export interface TemplateCategoryRecord {
  id?: number;
  name: string;
  slug?: string;
  color?: string | null;
  created_at?: string | null;
}

const record = (value: unknown): Record<string, unknown> => (value && typeof value === "object" ? (value as Record<string, unknown>) : {});

/** The categories of GET /environment-model-categories: the list itself or a page whose `data` is the list. */
export function parseCategoryList(answer: unknown): TemplateCategoryRecord[] {
  const data = record(answer).data;
  const list = Array.isArray(data) ? data : Array.isArray(record(data).data) ? (record(data).data as unknown[]) : [];
  return list.flatMap((entry) => {
    const r = record(entry);
    return typeof r.name === "string" && r.name ? [{ id: typeof r.id === "number" ? r.id : undefined, name: r.name, slug: typeof r.slug === "string" ? r.slug : undefined, color: typeof r.color === "string" ? r.color : null, created_at: typeof r.created_at === "string" ? r.created_at : null }] : [];
  });
}

/** The environment uuid of an apply answer: at the top, else in its `data`, else in the `data` of that. */
export function appliedEnvironmentUuid(answer: unknown): string | null {
  const top = record(answer);
  const inner = record(top.data);
  const innermost = record(inner.data);
  const found = [top.environment_uuid, inner.environment_uuid, innermost.environment_uuid].find((v) => typeof v === "string" && v !== "");
  return (found as string | undefined) ?? null;
}

/** The template of an answer: `data.data`, else `data`, else the answer itself. */
function modelOf(answer: unknown): EnvironmentModel | null {
  const top = record(answer);
  return parseEnvironmentModel(record(top.data).data) ?? parseEnvironmentModel(top.data) ?? parseEnvironmentModel(answer);
}

const service = {
  async templateModelsList(params: TemplateListParams): Promise<TemplatePage> {
    const answer = await apiClient.get("/environment-models", { params: { page: 1, ...params } });
    const paginate = record(record(record(answer.data).data).paginate);
    return { templates: parseEnvironmentModels(paginate.data), lastPage: Number(paginate.last_page) || 1 };
  },
  async templateModelCategories(): Promise<TemplateCategoryRecord[]> {
    return parseCategoryList((await apiClient.get("/environment-model-categories")).data);
  },
  async templateModelById(id: number | string): Promise<EnvironmentModel | null> {
    return modelOf((await apiClient.get(`environment-models/${encodeURIComponent(String(id))}`)).data);
  },
  async updateTemplateModel(id: number, body: FormData | Record<string, unknown>): Promise<void> {
    await apiClient.put(`/environment-models/${id}`, body);
  },
  async deleteTemplateModel(id: number): Promise<void> {
    await apiClient.delete(`/environment-models/${id}`);
  },
  async saveTemplateModels(form: FormData): Promise<EnvironmentModel | null> {
    return modelOf((await apiClient.post("/environment-models", form)).data);
  },
  async applyTemplate(id: number, name?: string): Promise<string | null> {
    const answer = await apiClient.post(`/environment-models/${id}/apply`, name ? { name } : {}, { withCredentials: true });
    return appliedEnvironmentUuid(answer.data);
  },
};

/** Every failure becomes {status, message, errors} with the service's own message when it sent one. */
export const templateApi = withApiErrors(service, { form: "errors-or-error" });

export function useTemplateList(params: TemplateListParams) {
  return useQuery({ queryKey: ["template-list", params], queryFn: () => templateApi.templateModelsList(params) });
}

export function useTemplateCategories() {
  return useQuery({ queryKey: ["template-categories"], queryFn: () => templateApi.templateModelCategories() });
}

export function useUpdateTemplate() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: ({ id, body }: { id: number; body: FormData | Record<string, unknown> }) => templateApi.updateTemplateModel(id, body),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: ["template-list"] }),
  });
}

export function useDeleteTemplate() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: (id: number) => templateApi.deleteTemplateModel(id),
    onSuccess: () => queryClient.invalidateQueries({ queryKey: ["template-list"] }),
  });
}

export function useSaveTemplate() {
  return useMutation({ mutationFn: (form: FormData) => templateApi.saveTemplateModels(form) });
}

export function useApplyTemplate() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: ({ id, name }: { id: number; name?: string }) => templateApi.applyTemplate(id, name),
    onSuccess: () => {
      void queryClient.invalidateQueries({ queryKey: ["environments"] });
      void queryClient.invalidateQueries({ queryKey: ["folders"] });
    },
    onError: (error) => console.error("Erro ao aplicar template:", error),
  });
}
