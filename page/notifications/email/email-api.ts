import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { apiClient } from "../../core/api";
import { useOptionalEnterpriseContext } from "../../companies";
import { emailPreferencesSchema, type EmailNotificationPreferences } from "./email-records";

export const emailPreferencesKey = (companyUuid: string | undefined) => ["email-notification-preferences", companyUuid ?? "unknown-enterprise"] as const;

export type EmailPreferencesPatch = Partial<EmailNotificationPreferences>;

const scope = (companyUuid: string) => ({ "X-Enterprise-Id": companyUuid });

export const emailPreferenceCalls = {
  async read(companyUuid: string): Promise<EmailNotificationPreferences> {
    const answer = await apiClient.get<unknown>("/notification-preferences", { params: { enterprise_uuid: companyUuid }, headers: scope(companyUuid) });
    return emailPreferencesSchema.parse(answer.data ?? {});
  },
  save: (companyUuid: string, patch: EmailPreferencesPatch) =>
    apiClient.post("/notification-preferences", patch, { headers: scope(companyUuid) }).then(() => undefined),
};

/** The current company's record, with the company it belongs to. */
export function useEmailNotificationPreferences() {
  const companyUuid = useOptionalEnterpriseContext()?.enterprise?.uuid;
  const query = useQuery({
    queryKey: emailPreferencesKey(companyUuid),
    queryFn: () => emailPreferenceCalls.read(companyUuid as string),
    enabled: Boolean(companyUuid),
  });
  return { companyUuid, record: query.data, isLoading: query.isPending && Boolean(companyUuid) };
}

/** Saves fields of one company's record and merges them into its cache once saved. */
export function useUpdateEmailNotificationPreferences() {
  const queryClient = useQueryClient();
  return useMutation({
    mutationFn: ({ companyUuid, patch }: { companyUuid: string; patch: EmailPreferencesPatch }) => emailPreferenceCalls.save(companyUuid, patch),
    onSuccess: (_answer, { companyUuid, patch }) => {
      queryClient.setQueryData<EmailNotificationPreferences>(emailPreferencesKey(companyUuid), (cached) => (cached ? { ...cached, ...patch } : cached));
    },
  });
}
