import { useInfiniteQuery, useMutation, useQuery, useQueryClient, keepPreviousData } from "@tanstack/react-query";
import { z } from "zod";
import { apiClient, toApiError } from "../../core/api";
import { ALL_ENTERPRISES_KEY } from "../all-enterprises";
import { parseEnterprise, type Enterprise } from "../types";

export const ALL_ENTERPRISES_INFINITE_KEY = "all-enterprises-infinite";
const COMPANY_FAMILIES = ["enterprises", ALL_ENTERPRISES_KEY, ALL_ENTERPRISES_INFINITE_KEY];

/** One list of the answer: paged (with its page numbers) or plain. */
export interface CompanyList<T> {
  items: T[];
  /** the counter's number: a plain list's length, else `total`, else the page's length */
  size: number;
  page?: { current: number; last: number };
}

export interface JoinInvitation {
  uuid: string;
  role: string;
  enterprise: { name: string; photo: string | null; color: string | null };
}

export interface ManagedCompanies {
  enterprises: CompanyList<Enterprise>;
  pending: CompanyList<Enterprise>;
  toRestore: CompanyList<Enterprise>;
  invites: CompanyList<JoinInvitation>;
  connectionInvites: CompanyList<unknown>;
}

const Paged = z.object({
  data: z.array(z.unknown()).catch([]),
  current_page: z.coerce.number().optional().catch(undefined),
  last_page: z.coerce.number().optional().catch(undefined),
  total: z.coerce.number().optional().catch(undefined),
});

const Invitation = z.object({
  uuid: z.string(),
  role: z.string().catch(""),
  enterprise: z
    .object({
      name: z.string().catch(""),
      photo: z.string().nullish().catch(null).transform((v) => v ?? null),
      color: z.string().nullish().catch(null).transform((v) => v ?? null),
    })
    .catch({ name: "", photo: null, color: null }),
});

function listOf<T>(value: unknown, item: (raw: unknown) => T | null): CompanyList<T> {
  const keep = (raws: unknown[]) => raws.map(item).filter((x): x is T => x !== null);
  if (Array.isArray(value)) {
    const items = keep(value);
    return { items, size: value.length };
  }
  const paged = Paged.safeParse(value);
  if (!paged.success) return { items: [], size: 0 };
  const { data, current_page: current, last_page: last, total } = paged.data;
  return {
    items: keep(data),
    size: total ?? data.length,
    ...(current !== undefined && last !== undefined ? { page: { current, last } } : {}),
  };
}

const invitationOf = (raw: unknown): JoinInvitation | null => {
  const parsed = Invitation.safeParse(raw);
  return parsed.success ? parsed.data : null;
};

export function parseManagedCompanies(answer: unknown): ManagedCompanies {
  const outer = (answer ?? {}) as Record<string, unknown>;
  const body = (typeof outer.data === "object" && outer.data !== null ? outer.data : outer) as Record<string, unknown>;
  return {
    enterprises: listOf(body.enterprises, parseEnterprise),
    pending: listOf(body.enterprises_pending, parseEnterprise),
    toRestore: listOf(body.enterprises_to_restore, parseEnterprise),
    invites: listOf(body.pending_invites, invitationOf),
    connectionInvites: listOf(body.connection_invites, (raw) => raw),
  };
}

export interface ManageFilters {
  search_active: string;
  search_pending: string;
  search_restore: string;
  search_invites: string;
  search_connections: string;
}

export const NO_FILTERS: ManageFilters = { search_active: "", search_pending: "", search_restore: "", search_invites: "", search_connections: "" };

async function listCompanies(page: number | undefined, filters: ManageFilters): Promise<ManagedCompanies> {
  const params: Record<string, unknown> = {};
  if (page !== undefined) params.page = page;
  for (const [key, value] of Object.entries(filters)) if (value.trim() !== "") params[key] = value.trim();
  const answer = await apiClient.get("/users/all-enterprises", { params });
  return parseManagedCompanies(answer.data);
}

/** The page after this one: from the first paged list that has more, in the answer's order. */
export function nextManagePage(last: ManagedCompanies): number | undefined {
  const lists: CompanyList<unknown>[] = [last.enterprises, last.pending, last.toRestore, last.invites, last.connectionInvites];
  for (const list of lists) {
    if (list.page && list.page.current < list.page.last) return list.page.current + 1;
  }
  return undefined;
}

/** The layout's counters: the first page, without filters. */
export function useManagedCompanies() {
  return useQuery({ queryKey: [ALL_ENTERPRISES_KEY, "managed"], queryFn: () => listCompanies(undefined, NO_FILTERS) });
}

export function useAllEnterprisesInfinite(filters: ManageFilters) {
  return useInfiniteQuery({
    queryKey: [ALL_ENTERPRISES_INFINITE_KEY, filters],
    queryFn: ({ pageParam }) => listCompanies(pageParam, filters),
    initialPageParam: 1,
    getNextPageParam: nextManagePage,
    placeholderData: keepPreviousData,
  });
}

/** Marks the lists stale and refetches them in the background; the action's outcome does not wait for them. */
function invalidate(queryClient: ReturnType<typeof useQueryClient>, families: string[]): void {
  for (const family of families) void queryClient.invalidateQueries({ queryKey: [family] });
}

export interface NewCompany {
  name: string;
  user_id: number;
  description: string;
  photo: string;
  links: string[];
  is_new_enterprise: boolean;
}

export function useCreateEnterprise() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async (company: NewCompany): Promise<Enterprise | null> => {
      try {
        const answer = await apiClient.post<Record<string, unknown>>("/enterprise", company);
        return parseEnterprise(answer.data.enterprise ?? answer.data);
      } catch (failure) {
        throw toApiError(failure, { form: "error" });
      }
    },
    onSuccess: () => invalidate(queryClient, COMPANY_FAMILIES),
  });
}

/** Accept and reject go out of any company's scope: the invited company is not the tab's. */
const UNSCOPED = { headers: { "X-Enterprise-Id": "", "X-Environment-Id": "" } };

export async function acceptJoinInvitation(uuid: string): Promise<void> {
  await apiClient.post(`enterprise/accept-invite-by-uuid/${encodeURIComponent(uuid)}`, { uuid }, UNSCOPED);
}

export async function rejectJoinInvitation(uuid: string): Promise<void> {
  await apiClient.post(`users/reject-invite/${encodeURIComponent(uuid)}`, undefined, UNSCOPED);
}

export function useInvitationAnswer() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async ({ uuid, accept }: { uuid: string; accept: boolean }) => {
      await (accept ? acceptJoinInvitation(uuid) : rejectJoinInvitation(uuid));
    },
    onSuccess: () => invalidate(queryClient, [ALL_ENTERPRISES_INFINITE_KEY, "enterprises", ALL_ENTERPRISES_KEY]),
  });
}

export interface RestorePreview {
  enterprise: { name: string; photo: string | null; color: string | null; created_at: string | null; deleted_at: string | null };
  environments: { id: number; name: string; photo: string | null; color: string | null; pipelines: { id: number; name: string; color: string | null; cards: number }[] }[];
}

const nullableText = z.string().nullish().catch(null).transform((v) => v ?? null);
const Preview = z.object({
  enterprise: z
    .object({ name: z.string().catch(""), photo: nullableText, color: nullableText, created_at: nullableText, deleted_at: nullableText })
    .catch({ name: "", photo: null, color: null, created_at: null, deleted_at: null }),
  environment_list: z
    .array(
      z.object({
        id: z.coerce.number(),
        name: z.string().catch(""),
        photo: nullableText,
        color: nullableText,
        pipelines: z
          .array(z.object({ id: z.coerce.number(), name: z.string().catch(""), color: nullableText, cards: z.coerce.number().catch(0) }))
          .catch([]),
      }),
    )
    .catch([]),
});

export function parseRestorePreview(answer: unknown): RestorePreview | null {
  const outer = (answer ?? {}) as Record<string, unknown>;
  const parsed = Preview.safeParse(outer.data ?? outer);
  if (!parsed.success) return null;
  return { enterprise: parsed.data.enterprise, environments: parsed.data.environment_list };
}

export function useRestorePreview(uuid: string) {
  return useQuery({
    queryKey: ["recover-data", uuid],
    queryFn: async () => parseRestorePreview((await apiClient.get("/enterprise/restore-preview-info", { params: { uuid } })).data),
  });
}

export function useRestoreEnterprise() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: async ({ uuid, token }: { uuid: string; token: string | null }) => {
      await apiClient.post(`/enterprise/${encodeURIComponent(uuid)}/restore-confirmed`, { token });
    },
    onSuccess: () => invalidate(queryClient, COMPANY_FAMILIES),
  });
}
