import { useMutation, useQueryClient } from "@tanstack/react-query";
import { apiClient, removeSessionItem, toApiError } from "../core/api";
import { parseEnterprise, type Enterprise } from "../companies";
import { ONBOARDING_STATUS_KEY } from "./onboarding-status";
import type { EnvironmentBody } from "./environment-body";
import { WIZARD_STATE_KEY, type InviteEntry } from "./wizard-state";

export interface AutoAcceptedConnection {
  partner_enterprise: { name: string };
  chat_uuid: string;
}

export interface EnterpriseSaved {
  enterprise: Enterprise | null;
  auto_accepted_connection: AutoAcceptedConnection | null;
}

async function plain<T>(call: () => Promise<T>): Promise<T> {
  try {
    return await call();
  } catch (failure) {
    throw toApiError(failure, { form: "plain" });
  }
}

function parseConnection(value: unknown): AutoAcceptedConnection | null {
  const record = value as { partner_enterprise?: { name?: unknown }; chat_uuid?: unknown } | null;
  if (!record || typeof record.chat_uuid !== "string") return null;
  return { partner_enterprise: { name: String(record.partner_enterprise?.name ?? "") }, chat_uuid: record.chat_uuid };
}

export const onboardingService = {
  updateEnterprise: (name: string, photo: File | null) =>
    plain(async (): Promise<EnterpriseSaved> => {
      const form = new FormData();
      if (name.trim()) form.append("name", name.trim());
      if (photo) form.append("photo", photo);
      const answer = await apiClient.put<Record<string, unknown>>("onboarding/enterprise", form);
      return {
        enterprise: parseEnterprise(answer.data?.enterprise),
        auto_accepted_connection: parseConnection(answer.data?.auto_accepted_connection),
      };
    }),
  inviteMembers: (invites: InviteEntry[]) =>
    plain(async () => {
      await apiClient.post("onboarding/members/invite", { invites });
    }),
  updateEnvironment: (body: EnvironmentBody) =>
    plain(async () => {
      await apiClient.put("onboarding/environment", body);
    }),
  complete: () =>
    plain(async () => {
      await apiClient.post("onboarding/complete");
    }),
};

/** Each save is followed by a fresh status, so the resume rule never sees a stale stage. */
function useSaveThenRefresh<A, R>(call: (args: A) => Promise<R>) {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: call,
    onSuccess: () => queryClient.invalidateQueries({ queryKey: [ONBOARDING_STATUS_KEY] }),
  });
}

export const useUpdateOnboardingEnterprise = () =>
  useSaveThenRefresh((args: { name: string; photo: File | null }) => onboardingService.updateEnterprise(args.name, args.photo));
export const useInviteOnboardingMembers = () => useSaveThenRefresh((invites: InviteEntry[]) => onboardingService.inviteMembers(invites));
export const useUpdateOnboardingEnvironment = () => useSaveThenRefresh((body: EnvironmentBody) => onboardingService.updateEnvironment(body));

export function useCompleteOnboarding() {
  return useMutation({
    mutationFn: onboardingService.complete,
    onSuccess: () => removeSessionItem(WIZARD_STATE_KEY),
  });
}
