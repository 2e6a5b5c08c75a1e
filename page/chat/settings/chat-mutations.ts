import { useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";
import type { ChatDetail, ChatParticipant } from "../api/chat-records";
import { madeOnFirstUse } from "../../core/boot/made-on-first-use";
import { chatSchemas } from "../api/chat-records";
import { chatService } from "../api/chat-service";
import { chatQueryKey } from "../useChatWS";
import { z } from "zod";

type Cached = { data: ChatDetail };

/** Patches the cached chat; the chat loader then makes the patched chat current. */
export function patchCachedChat(client: QueryClient, chatId: string, change: (chat: ChatDetail) => ChatDetail): void {
  client.setQueryData<Cached>(chatQueryKey(chatId), (cached) => (cached ? { ...cached, data: change(cached.data) } : cached));
}

function buildAnswers() {
  const { chatParticipantSchema, chatSummarySchema } = chatSchemas();
  return {
    membersAnswer: z.looseObject({ data: z.looseObject({ participants: z.array(chatParticipantSchema) }).nullish() }),
    removeAnswer: z.looseObject({ chat_deleted: z.boolean().optional(), promoted_owner_user_id: z.coerce.number().nullish() }),
    roleAnswer: z.looseObject({ data: z.looseObject({ participant: chatParticipantSchema.nullish() }).nullish(), promoted_owner_user_id: z.coerce.number().nullish() }),
    settingsAnswer: z.looseObject({ data: z.looseObject({ settings: z.looseObject({ visibility: z.enum(["public", "private"]).optional(), only_admins_can_post: z.boolean().optional() }).nullish() }).nullish() }),
    detailsAnswer: z.looseObject({ data: chatSummarySchema.partial({ id: true }).nullish() }),
  };
}
const answers = madeOnFirstUse(buildAnswers);

export type RemoveOutcome = z.infer<ReturnType<typeof buildAnswers>["removeAnswer"]>;

/** The member promoted to owner when one left or was demoted, and their name. */
export function promote(chat: ChatDetail, userId: number | null | undefined): { chat: ChatDetail; name: string | null } {
  if (userId === null || userId === undefined) return { chat, name: null };
  const promoted = chat.participants.find((p) => p.user?.id === userId);
  return {
    chat: { ...chat, participants: chat.participants.map((p) => (p.user?.id === userId ? { ...p, role: "owner" as const } : p)) },
    name: promoted?.user?.name ?? null,
  };
}

export function useAddChatMembers(chatId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: async (userIds: number[]) => answers().membersAnswer.parse(await chatService.addChatMembers({ params: { chat_id: chatId }, body: { user_ids: userIds } })),
    onSuccess: (answer) => {
      const next = answer.data?.participants;
      if (next) patchCachedChat(client, chatId, (chat) => ({ ...chat, participants: next }));
    },
  });
}

export function useRemoveChatMember(chatId: string, onPromoted?: (name: string) => void) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: async (userId: number) => ({ userId, outcome: answers().removeAnswer.parse((await chatService.removeChatMember({ params: { chat_id: chatId, user_id: userId } })) ?? {}) }),
    onSuccess: ({ userId, outcome }) => {
      let promotedName: string | null = null;
      patchCachedChat(client, chatId, (chat) => {
        const after = { ...chat, participants: chat.participants.filter((p) => p.user?.id !== userId) };
        const promoted = promote(after, outcome.promoted_owner_user_id);
        promotedName = promoted.name;
        return promoted.chat;
      });
      if (promotedName) onPromoted?.(promotedName);
    },
  });
}

export function useUpdateChatMemberRole(chatId: string, onPromoted?: (name: string) => void) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: async ({ userId, role }: { userId: number; role: "owner" | "member" }) => ({
      userId,
      role,
      answer: answers().roleAnswer.parse((await chatService.updateChatMemberRole({ params: { chat_id: chatId, user_id: userId }, body: { role } })) ?? {}),
    }),
    onSuccess: ({ userId, role, answer }) => {
      let promotedName: string | null = null;
      patchCachedChat(client, chatId, (chat) => {
        const changed: ChatParticipant | null = answer.data?.participant?.user ? answer.data.participant : null;
        const after = { ...chat, participants: chat.participants.map((p) => (p.user?.id === userId ? (changed ?? { ...p, role }) : p)) };
        const promoted = promote(after, answer.promoted_owner_user_id);
        promotedName = promoted.name;
        return promoted.chat;
      });
      if (promotedName) onPromoted?.(promotedName);
    },
  });
}

export type SettingsChange = { visibility: "public" | "private" } | { only_admins_can_post: boolean };

export function useUpdateChatSettings(chatId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: async (change: SettingsChange) => answers().settingsAnswer.parse((await chatService.updateChatSettings({ params: { chat_id: chatId }, body: change })) ?? {}),
    onSuccess: (answer) => {
      const settings = answer.data?.settings;
      if (settings) patchCachedChat(client, chatId, (chat) => ({ ...chat, settings: { ...chat.settings, ...settings } }));
    },
  });
}

export function useUpdateChatDetails(chatId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: async (name: string) => answers().detailsAnswer.parse((await chatService.updateChat({ params: { chat_id: chatId }, body: { name } })) ?? {}),
    onSuccess: (answer) => {
      const data = answer.data;
      if (!data) return;
      client.setQueryData<Cached>(chatQueryKey(chatId), (cached) => ({ ...(cached ?? {}), data: { ...(cached?.data ?? { participants: [], settings: { visibility: "public", only_admins_can_post: false } }), ...data, id: chatId } as ChatDetail }));
    },
  });
}
