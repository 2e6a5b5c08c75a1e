import { describe, expect, it } from "vitest";
import type { InboundWebhook } from "../../chat";
import { createdMoment, searchWebhooks, webhookLabel } from "./webhook-rows";

const base: InboundWebhook = {
  id: 1,
  url: "https://hooks.test/1/x",
  type: "chat",
  active: true,
  name: null,
  created_at: "2026-12-05T14:30:00",
  chat: { id: 7, title: "Deploys", avatar: null },
  wp_number: null,
  whatsapp_environment: null,
  whatsapp_pipeline: null,
};
const whatsapp: InboundWebhook = { ...base, id: 2, type: "whatsapp", chat: null, wp_number: { name: "Atendimento" } };
const named: InboundWebhook = { ...base, id: 3, name: "Stripe", chat: { id: 8, title: "Financeiro", avatar: null } };

describe("webhook rows", () => {
  it.each([
    ["", [1, 2, 3]],
    ["  DEPLOY ", [1]],
    ["atend", [2]],
    ["stripe", [3]],
    ["nada", []],
  ])("the search %j keeps %o", (search, ids) => {
    expect(searchWebhooks([base, whatsapp, named], search).map((webhook) => webhook.id)).toEqual(ids);
  });

  it.each([
    [base, "Deploys"],
    [{ ...base, chat: null }, "Canal"],
    [whatsapp, "Atendimento"],
    [{ ...whatsapp, wp_number: null }, "WhatsApp"],
    [named, "Stripe"],
  ])("a row is called by its name, else its target", (webhook, label) => {
    expect(webhookLabel(webhook, "Canal")).toBe(label);
  });

  it.each([
    ["pt-BR", "05/12/2026 às 14:30"],
    ["en", "12/05/2026 14:30"],
  ])("the creation moment in %s", (language, text) => {
    expect(createdMoment(base.created_at, language)).toBe(text);
    expect(createdMoment("not a date", language)).toBe("not a date");
  });
});
