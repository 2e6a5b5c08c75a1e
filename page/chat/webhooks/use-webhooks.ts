import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { chatService } from "../api/chat-service";
import { setChatWebhookCache, syncChatWebhookInLists, syncEnterpriseWebhook, webhookKeys } from "./webhook-cache";
import { chatWebhookAnswerSchema, inboundWebhookSchema, webhookListSchema, type InboundWebhook } from "./webhook-records";

type Id = string | number;
const MINUTE = 60_000;
const known = (id: Id | null | undefined): id is Id => id !== null && id !== undefined && id !== "";
const one = (answer: unknown): InboundWebhook => inboundWebhookSchema.parse((answer as { data?: unknown } | null)?.data);

export function useChatWebhook(chatId: Id | null | undefined, enabled = true) {
  return useQuery({
    queryKey: webhookKeys.chat(chatId),
    queryFn: async () => chatWebhookAnswerSchema.parse(await chatService.getChatWebhook({ params: { chat_id: chatId! } })),
    staleTime: MINUTE,
    refetchOnWindowFocus: false,
    enabled: enabled && known(chatId),
  });
}

export function useEnterpriseWebhooks(companyId: Id | null | undefined) {
  return useQuery({
    queryKey: webhookKeys.enterprise(companyId),
    queryFn: async () => webhookListSchema.parse(await chatService.listEnterpriseWebhooks({ params: { enterprise_id: companyId! } })),
    staleTime: MINUTE,
    refetchOnWindowFocus: false,
    enabled: known(companyId),
  });
}

/** A channel's webhook writes; each puts the answer into the channel's cache and the company lists, so both screens agree at once. */
export function useChatWebhookMutations(chatId: Id) {
  const client = useQueryClient();
  const settle = (webhook: InboundWebhook | null) => {
    setChatWebhookCache(client, chatId, webhook);
    syncChatWebhookInLists(client, chatId, webhook);
  };
  const params = { chat_id: chatId };
  return {
    create: useMutation({
      mutationFn: async (name?: string) => one(await chatService.createChatWebhook({ params, body: name?.trim() ? { name: name.trim() } : {} })),
      onSuccess: (webhook) => {
        setChatWebhookCache(client, chatId, webhook);
        void client.invalidateQueries({ queryKey: webhookKeys.enterprises });
      },
    }),
    update: useMutation({ mutationFn: async (body: { active: boolean } | { name: string | null }) => one(await chatService.updateChatWebhook({ params, body })), onSuccess: settle }),
    remove: useMutation({ mutationFn: () => chatService.deleteChatWebhook({ params }), onSuccess: () => settle(null) }),
    regenerate: useMutation({ mutationFn: async () => one(await chatService.regenerateChatWebhook({ params })), onSuccess: settle }),
  };
}

export interface WhatsAppWebhookFields {
  name?: string;
  wp_number_id: string;
  whatsapp_environment_id: number;
  whatsapp_pipeline_id: number;
}

/** The company's WhatsApp webhook writes, synced into every company list. */
export function useEnterpriseWebhookMutations(companyId: Id) {
  const client = useQueryClient();
  const sync = (webhook: InboundWebhook) => syncEnterpriseWebhook(client, webhook.id, webhook);
  const params = (webhookId: Id) => ({ enterprise_id: companyId, webhook_id: webhookId });
  return {
    create: useMutation({
      mutationFn: async ({ name, ...target }: WhatsAppWebhookFields) =>
        one(await chatService.createEnterpriseWebhook({ params: { enterprise_id: companyId }, body: { type: "whatsapp", ...(name?.trim() ? { name: name.trim() } : {}), ...target } })),
      onSuccess: (webhook) => {
        sync(webhook);
        void client.invalidateQueries({ queryKey: webhookKeys.enterprise(companyId) });
      },
    }),
    update: useMutation({ mutationFn: async ({ id, active }: { id: Id; active: boolean }) => one(await chatService.updateEnterpriseWebhook({ params: params(id), body: { active } })), onSuccess: sync }),
    remove: useMutation({ mutationFn: (id: Id) => chatService.deleteEnterpriseWebhook({ params: params(id) }), onSuccess: (_answer, id) => syncEnterpriseWebhook(client, id, null) }),
    regenerate: useMutation({ mutationFn: async (id: Id) => one(await chatService.regenerateEnterpriseWebhook({ params: params(id) })), onSuccess: sync }),
  };
}
