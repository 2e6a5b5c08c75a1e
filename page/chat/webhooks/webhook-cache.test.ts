import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";
import { setChatWebhookCache, syncChatWebhookInLists, syncEnterpriseWebhook, webhookKeys, type WebhookList } from "./webhook-cache";
import type { InboundWebhook } from "./webhook-records";

const hook = (id: number, patch: Partial<InboundWebhook> = {}): InboundWebhook => ({
  id,
  url: `https://hooks.test/${id}/old`,
  type: "chat",
  active: true,
  name: null,
  created_at: "2026-12-01T10:00:00Z",
  chat: { id: 7, title: "Deploys", avatar: null },
  wp_number: null,
  whatsapp_environment: null,
  whatsapp_pipeline: null,
  ...patch,
});
const whatsapp = hook(2, { type: "whatsapp", chat: null, wp_number: { name: "Atendimento" } });

function client() {
  const made = new QueryClient();
  made.setQueryData<WebhookList>(webhookKeys.enterprise(1), { data: [hook(1), whatsapp] });
  made.setQueryData<WebhookList>(webhookKeys.enterprise(9), { data: [] });
  return made;
}
const list = (made: QueryClient, company: number) => made.getQueryData<WebhookList>(webhookKeys.enterprise(company))!.data;

describe("webhook caches", () => {
  it("a regenerated channel webhook shows its new address in the channel and in every company list at once", () => {
    const made = client();
    const renewed = hook(1, { url: "https://hooks.test/1/new", chat: null });
    setChatWebhookCache(made, 7, renewed);
    syncChatWebhookInLists(made, 7, renewed);
    expect(made.getQueryData(webhookKeys.chat(7))).toEqual({ data: renewed });
    expect(list(made, 1)[0]).toMatchObject({ url: "https://hooks.test/1/new", chat: { id: 7, title: "Deploys" } });
    // A list without the channel gains it, with an empty title until it is read again.
    expect(list(made, 9)).toEqual([{ ...renewed, chat: { id: 7, title: "" } }]);
  });

  it.each([
    ["a removed channel webhook leaves every list", () => (made: QueryClient) => syncChatWebhookInLists(made, 7, null), [2]],
    ["a removed company webhook leaves every list", () => (made: QueryClient) => syncEnterpriseWebhook(made, 2, null), [1]],
    ["a new company webhook is appended", () => (made: QueryClient) => syncEnterpriseWebhook(made, 3, hook(3, { type: "whatsapp", chat: null })), [1, 2, 3]],
  ])("%s", (_case, change, ids) => {
    const made = client();
    change()(made);
    expect(list(made, 1).map((entry) => entry.id)).toEqual(ids);
  });

  it("a switched-off company webhook is replaced in place", () => {
    const made = client();
    syncEnterpriseWebhook(made, 2, { ...whatsapp, active: false });
    expect(list(made, 1).map((entry) => [entry.id, entry.active])).toEqual([
      [1, true],
      [2, false],
    ]);
  });
});
