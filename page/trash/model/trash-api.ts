// The trash's service calls. Restore and delete send `itens`; only the notes
// restore spells it `items`.
import { apiClient, apiErrorData } from "../../core/api";
import { parseTrashPage, type TrashItemType, type TrashListType, type TrashPage } from "./trash-records";

export interface TrashListParams {
  page?: number | null;
  search?: string | null;
  responsible?: string | null;
  from?: string | null;
  to?: string | null;
  /** "desc" or "asc"; empty asks without a sort */
  order?: string | null;
  sortBy?: string | null;
  per_page?: number | null;
}

export interface NormalisedTrashParams {
  page: number;
  search: string;
  responsible: string;
  from: string;
  to: string;
  order: string;
  sortBy: string;
  per_page: number;
}

export function normaliseTrashParams(params: TrashListParams = {}): NormalisedTrashParams {
  return {
    page: params.page ?? 1,
    search: params.search ?? "",
    responsible: params.responsible ?? "",
    from: params.from ?? "",
    to: params.to ?? "",
    order: params.order ?? "desc",
    sortBy: params.sortBy ?? "deleted_at",
    per_page: params.per_page ?? 10,
  };
}

/** The query of a list call: page, search and dates always; the rest only when set. */
export function trashListQuery(params: TrashListParams): Record<string, string | number> {
  const query: Record<string, string | number> = {
    page: params.page ?? 1,
    search: params.search ?? "",
    from: params.from ?? "",
    to: params.to ?? "",
  };
  if (params.responsible) query.responsible = params.responsible;
  if (params.order) query.order = params.order;
  if (params.sortBy) query.sortBy = params.sortBy;
  if (params.per_page !== undefined && params.per_page !== null) query.per_page = params.per_page;
  return query;
}

export async function fetchTrashList(type: TrashListType, params: TrashListParams, signal?: AbortSignal): Promise<TrashPage> {
  const response = await apiClient.get(`/trash/${type}`, { params: trashListQuery(params), signal });
  return parseTrashPage(response.data);
}

export interface TrashAnswer {
  message?: string;
}

function answerOf(body: unknown): TrashAnswer {
  const message = (body as { message?: unknown } | null | undefined)?.message;
  return typeof message === "string" && message !== "" ? { message } : {};
}

export async function restoreTrashItems(itemType: Exclude<TrashItemType, "note">, ids: readonly number[]): Promise<TrashAnswer> {
  return answerOf((await apiClient.post(`/trash/restore/${itemType}`, { itens: ids })).data);
}

export async function restoreTrashNotes(ids: readonly number[]): Promise<TrashAnswer> {
  return answerOf((await apiClient.post("/trash/notes/restore", { items: ids })).data);
}

export async function deleteTrashItems(itemType: TrashItemType, ids: readonly number[]): Promise<TrashAnswer> {
  return answerOf((await apiClient.delete(`/trash/${itemType}`, { data: { itens: ids } })).data);
}

/** The reason the service gave for refusing a restore or delete: the first field error, else its message. */
export function trashFailureMessage(error: unknown): string | undefined {
  const body = apiErrorData(error) as { message?: unknown; errors?: unknown } | undefined;
  if (body === null || typeof body !== "object") return undefined;
  if (body.errors !== null && typeof body.errors === "object") {
    const first = Object.values(body.errors as Record<string, unknown>)[0];
    const reason = Array.isArray(first) ? first[0] : first;
    if (typeof reason === "string" && reason.trim() !== "") return reason;
  }
  return typeof body.message === "string" && body.message.trim() !== "" ? body.message : undefined;
}
