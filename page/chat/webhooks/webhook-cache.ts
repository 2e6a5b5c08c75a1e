import type { QueryClient } from "@tanstack/react-query";
import type { InboundWebhook } from "./webhook-records";

type Id = string | number;
export type WebhookList = { data: InboundWebhook[] };

export const webhookKeys = {
  chat: (chatId: Id | null | undefined) => ["chat-webhook", chatId === null || chatId === undefined ? "" : String(chatId)] as const,
  enterprise: (companyId: Id | null | undefined) => ["enterprise-webhooks", companyId === null || companyId === undefined ? "" : String(companyId)] as const,
  enterprises: ["enterprise-webhooks"] as const,
};

export function setChatWebhookCache(client: QueryClient, chatId: Id, webhook: InboundWebhook | null): void {
  client.setQueryData(webhookKeys.chat(chatId), { data: webhook });
}

const editLists = (client: QueryClient, edit: (list: InboundWebhook[]) => InboundWebhook[]) =>
  client.setQueriesData<WebhookList>({ queryKey: webhookKeys.enterprises }, (answer) => (answer ? { ...answer, data: edit(answer.data) } : answer));

/** The channel's entry in every company list: removed for null, else updated in place or appended, keeping the chat it had. */
export function syncChatWebhookInLists(client: QueryClient, chatId: Id, webhook: InboundWebhook | null): void {
  const ofChat = (entry: InboundWebhook) => entry.chat !== null && String(entry.chat.id) === String(chatId);
  editLists(client, (list) => {
    if (webhook === null) return list.filter((entry) => !ofChat(entry));
    const existing = list.find(ofChat);
    const entry: InboundWebhook = { ...webhook, type: "chat", chat: existing?.chat ?? webhook.chat ?? { id: Number(chatId), title: "" } };
    return existing ? list.map((one) => (ofChat(one) ? entry : one)) : [...list, entry];
  });
}

/** A company webhook in every list: removed for null, else replaced or appended. */
export function syncEnterpriseWebhook(client: QueryClient, webhookId: Id, webhook: InboundWebhook | null): void {
  const same = (entry: InboundWebhook) => String(entry.id) === String(webhookId);
  editLists(client, (list) => {
    if (webhook === null) return list.filter((entry) => !same(entry));
    return list.some(same) ? list.map((entry) => (same(entry) ? webhook : entry)) : [...list, webhook];
  });
}
