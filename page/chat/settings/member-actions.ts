import { useNavigate, useParams } from "react-router";
import { ApiError } from "../../core/api";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";
import type { ChatDetail } from "../api/chat-records";
import { useAddChatMembers, useRemoveChatMember, useUpdateChatMemberRole } from "./chat-mutations";

export const failureText = (error: unknown, fallback: string) => (error instanceof ApiError && error.message ? error.message : fallback);

/** The members' writes of a chat that is not an environment's, with their toasts. */
export function useChatMemberActions(chat: ChatDetail) {
  const chatId = String(chat.id);
  const { enterprise_id: companyUuid = "" } = useParams();
  const navigate = useNavigate();
  const announce = (name: string) => toast.success(`${name}${i18n.t("chat_page.member_admin.promoted", " agora tem acesso completo")}`);
  const add = useAddChatMembers(chatId);
  const remove = useRemoveChatMember(chatId, announce);
  const role = useUpdateChatMemberRole(chatId, announce);
  const nameOf = (userId: number) => chat.participants.find((p) => p.user?.id === userId)?.user?.name ?? "";

  return {
    isAdding: add.isPending,
    isRemoving: remove.isPending,
    /** Answers whether everyone was added. */
    async addMembers(userIds: number[]): Promise<boolean> {
      try {
        await add.mutateAsync(userIds);
        toast.success(userIds.length === 1 ? i18n.t("chat_page.member_admin.added_one", "Membro adicionado") : `${userIds.length}${i18n.t("chat_page.member_admin.added_many", " membros adicionados")}`);
        return true;
      } catch (error) {
        toast.error(failureText(error, i18n.t("chat_page.member_admin.add_failed", "Erro ao adicionar membro")));
        return false;
      }
    },
    /** Removing someone, or oneself; a chat deleted by one's leaving lands on the company home. */
    async removeMember(userId: number, selfId: number | undefined): Promise<void> {
      const name = nameOf(userId);
      try {
        const { outcome } = await remove.mutateAsync(userId);
        if (userId === selfId && outcome.chat_deleted) {
          navigate(`/c/${companyUuid}`);
          return;
        }
        toast.success(`${name}${i18n.t("chat_page.member_admin.removed", " removido do canal")}`);
      } catch (error) {
        toast.error(failureText(error, i18n.t("chat_page.member_admin.remove_failed", "Erro ao remover")));
      }
    },
    async setRole(userId: number, next: "owner" | "member"): Promise<void> {
      const name = nameOf(userId);
      try {
        await role.mutateAsync({ userId, role: next });
        toast.success(next === "owner" ? `${name}${i18n.t("chat_page.member_admin.now_owner", " agora tem acesso completo no canal")}` : `${name}${i18n.t("chat_page.member_admin.now_member", " agora é membro")}`);
      } catch (error) {
        toast.error(failureText(error, next === "owner" ? i18n.t("chat_page.member_admin.promote_failed", "Erro ao promover") : i18n.t("chat_page.member_admin.demote_failed", "Erro ao rebaixar")));
      }
    },
  };
}
