import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { z } from "zod";
import { useAuth } from "../../auth";
import { apiClient } from "../../core/api";
import { i18n } from "../../core/translations/translations";
import { toast } from "../../core/ui/toast";

const ReceivedInvite = z.object({ uuid: z.string().nullish(), enterprise_id: z.coerce.number(), role: z.string().nullish() }).loose();
export type ReceivedInvite = z.infer<typeof ReceivedInvite>;

/** Invitations addressed to the signed-in user, with accept and decline by company. */
export function useInviteActions() {
  const { user } = useAuth();
  const userId = user?.id;
  const queryClient = useQueryClient();
  const key = ["invites", userId] as const;
  // A company counts as pending from the call until its answer, whatever it is.
  const [pending, setPending] = useState<Set<number>>(new Set());
  const mark = (companyId: number, on: boolean) =>
    setPending((current) => {
      const next = new Set(current);
      if (on) next.add(companyId);
      else next.delete(companyId);
      return next;
    });

  const query = useQuery({
    queryKey: key,
    queryFn: async () => {
      const invites = ((await apiClient.get("/enterprise/invite-notification", { params: { user_id: userId } })).data as { invites?: unknown })?.invites;
      return Array.isArray(invites) ? invites.flatMap((entry) => (ReceivedInvite.safeParse(entry).success ? [ReceivedInvite.parse(entry)] : [])) : [];
    },
    enabled: userId !== undefined,
  });

  const answer = useMutation({
    mutationFn: async ({ companyId, accept }: { companyId: number; accept: boolean }) => {
      await apiClient.post(accept ? "/enterprise/accept-invite" : "/enterprise/decline-invite", { enterprise_id: companyId, user_id: userId });
    },
    onMutate: ({ companyId }) => mark(companyId, true),
    onSettled: (_data, _error, { companyId }) => mark(companyId, false),
    onSuccess: (_data, { accept }) => {
      void queryClient.invalidateQueries({ queryKey: key });
      if (accept) void queryClient.invalidateQueries({ queryKey: ["enterprises"] });
      toast.success(
        accept ? i18n.t("invitation_accepted_successfully", "Convite aceito com sucesso!") : i18n.t("invitation_declined_successfully", "Convite recusado"),
      );
    },
    onError: (_error, { accept }) => {
      toast.error(accept ? i18n.t("error_accepting_invite", "Erro ao aceitar convite") : i18n.t("error_declining_invite", "Erro ao recusar convite"));
    },
  });

  const run = (companyId: number, accept: boolean) => {
    // A second click on the same invitation does nothing until the first answers.
    if (pending.has(companyId)) return;
    answer.mutate({ companyId, accept });
  };

  return {
    invites: query.data ?? [],
    isLoading: query.isLoading,
    acceptInvite: (companyId: number) => run(companyId, true),
    refuseInvite: (companyId: number) => run(companyId, false),
    isInvitePending: (companyId: number) => pending.has(companyId),
  };
}
