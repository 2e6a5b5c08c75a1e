import { beforeAll, describe, expect, it } from "vitest";
import { i18n } from "../../core/translations";
import pt from "../../public/locales/pt-BR/translation.json";
import { notificationSchemas } from "./records";
import { chatMessagePath, notificationBody, notificationTitle, whatsappLeadTitle, whatsappRoute } from "./texts";

beforeAll(async () => {
  await i18n.changeLanguage("pt-BR");
  i18n.addResourceBundle("pt-BR", "translation", pt, true, true);
});

const record = (fields: Record<string, unknown>) => notificationSchemas().notificationRecordSchema.parse({ id: 1, notification_type: "card", ...fields });

describe("notification texts", () => {
  it.each([
    ["a known type", { context: { type: "card_comment", actor: { name: "Bia" }, local: { name: "Roteiro" } } }, "Novo comentário", "Bia comentou no card Roteiro"],
    ["missing data reads as empty, never as the placeholder", { context: { type: "card_comment" } }, "Novo comentário", " comentou no card "],
    ["an unknown type takes the context's own texts", { context: { type: "xyz", title: "Aviso", message: "Texto" } }, "Aviso", "Texto"],
    ["nothing at all", { context: {} }, "Notificação", ""],
    ["an invitation", { is_invite: true, context: { enterprise_name: "Acme" } }, "Novo convite de empresa", "Você foi convidado para o espaço de trabalho Acme"],
    ["a WhatsApp voice note", { context: { type: "whatsapp_lead_message", message_type: "PTT", title: "Lead" } }, undefined, "🎤 Áudio"],
    ["a WhatsApp text", { context: { type: "whatsapp_lead_message", message: "Olá" } }, undefined, "Olá"],
  ])("%s", (_name, fields, title, body) => {
    const n = record(fields);
    if (title !== undefined) expect(notificationTitle(n)).toBe(title);
    expect(notificationBody(n)).toBe(body);
  });

  it("titles a WhatsApp lead by the contact, else someone", () => {
    expect(whatsappLeadTitle(record({ context: { title: "Carla" } }))).toBe("WhatsApp · Carla");
    expect(whatsappLeadTitle(record({ context: {} }))).toBe("WhatsApp · Alguém");
  });

  it.each([
    ["co", 9, {}, "/c/co/whatsapp/9"],
    ["co", 9, { contactId: 4, messageId: 8 }, "/c/co/whatsapp/4?message_id=8"],
    ["co", 9, { environmentUuid: "env", messageId: 8 }, "/c/co/e/env/whatsapp/9?message_id=8"],
    ["co", 9, { environmentId: 3 }, "/c/co/whatsapp/9?env=3"],
    [undefined, 9, {}, null],
    ["co", null, {}, null],
  ])("whatsappRoute(%s, %s, %j)", (company, card, options, expected) => {
    expect(whatsappRoute(company, card, options)).toBe(expected);
  });

  it("builds the chat route with an optional jump target", () => {
    expect(chatMessagePath("co", 5)).toBe("/c/co/chat/5/messages");
    expect(chatMessagePath("co", 5, 90)).toBe("/c/co/chat/5/messages?jumpTo=90");
    expect(chatMessagePath(undefined, 5)).toBeNull();
  });
});
