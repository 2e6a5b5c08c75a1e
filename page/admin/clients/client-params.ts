import type { OnboardingStage, SacStatus } from "./client-records";

export const CLIENTS_PER_PAGE = 50;

export interface ClientFilters {
  search: string;
  status?: SacStatus;
  onboardingStage?: OnboardingStage;
  createdFrom: string;
  createdTo: string;
  page: number;
}

export type ClientParams = Record<string, string | number>;

/** The list's query parameters: a filter without a value is left out. */
export function clientParams(filters: ClientFilters): ClientParams {
  const params: ClientParams = {};
  const search = filters.search.trim();
  if (search) params.search = search;
  if (filters.status) params.status = filters.status;
  if (filters.onboardingStage) params.onboarding_stage = filters.onboardingStage;
  if (filters.createdFrom) params.created_from = filters.createdFrom;
  if (filters.createdTo) params.created_to = filters.createdTo;
  params.page = filters.page;
  params.per_page = CLIENTS_PER_PAGE;
  return params;
}

/** Whether any filter narrows the list (the empty message says so). */
export const anyFilter = (filters: ClientFilters) =>
  filters.search.trim() !== "" || filters.status !== undefined || filters.onboardingStage !== undefined || filters.createdFrom !== "" || filters.createdTo !== "";
