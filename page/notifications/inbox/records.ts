import { z } from "zod";
import type { PagedList } from "../../core/api";
import { madeOnFirstUse } from "../../core/boot/made-on-first-use";

function buildSchemas() {
  const id = z.union([z.number(), z.string()]);
  const name = z.object({ name: z.string().nullish() }).partial().nullish();

  const notificationContextSchema = z
    .object({
      type: z.string().nullish(),
      title: z.string().nullish(),
      name: z.string().nullish(),
      message: z.string().nullish(),
      actor: name,
      local: name,
      route: z.string().nullish(),
      message_id: id.nullish(),
      contact_id: id.nullish(),
      message_type: z.string().nullish(),
      enterprise_name: z.string().nullish(),
    })
    .partial();

  /** One entry of a person's inbox or archive, as the service sends it. */
  const notificationRecordSchema = z.object({
    id: z.number(),
    notification_type: z.string().catch(""),
    verified: z.boolean().catch(false),
    archived: z.boolean().catch(false),
    is_invite: z.boolean().catch(false),
    card: z.object({ uuid: z.string().nullish(), id: id.nullish(), title: z.string().nullish() }).nullish(),
    card_id: id.nullish(),
    environment: z.object({ uuid: z.string().nullish() }).nullish(),
    environment_id: id.nullish(),
    enterprise_id: id.nullish(),
    chat_id: id.nullish(),
    created_at: z.string().nullish(),
    updated_at: z.string().nullish(),
    context: notificationContextSchema.nullish().catch(null),
  });

  const notificationPageSchema = z.object({
    data: z.array(z.unknown()).transform((rows) => rows.flatMap((row) => {
      const parsed = notificationRecordSchema.safeParse(row);
      return parsed.success ? [parsed.data] : [];
    })),
    current_page: z.number(),
    last_page: z.number(),
  });

  return { notificationContextSchema, notificationRecordSchema, notificationPageSchema };
}

type Schemas = ReturnType<typeof buildSchemas>;

/** The inbox's record schemas, built the first time they are asked for: the signed-in application's start parses none. */
export const notificationSchemas = madeOnFirstUse(buildSchemas);

export type NotificationRecord = z.infer<Schemas["notificationRecordSchema"]>;
export type NotificationContext = z.infer<Schemas["notificationContextSchema"]>;
export type NotificationPage = PagedList<NotificationRecord>;
export type InboxStatus = "inbox" | "archived";

export type NotificationClass = "whatsapp_lead" | "mention" | "chat_only" | "system";

const contextType = (record: NotificationRecord) => (record.context?.type ?? "").trim();
const CARD_MENTIONS = new Set(["card_mention", "comment_mention", "note_mention"]);
const CHAT_SIDE_TYPES = new Set(["message_received", "chat_mention", ...CARD_MENTIONS]);

/** How a record is handled: alerts (mentions), left to chat, or shown in the inbox. */
export function notificationClass(record: NotificationRecord): NotificationClass {
  const type = contextType(record);
  if (type === "whatsapp_lead_message") return "whatsapp_lead";
  if (CARD_MENTIONS.has(type.toLowerCase())) return "mention";
  if (record.notification_type.toLowerCase() === "chat" || type === "message_received" || type === "chat_mention") return "chat_only";
  return "system";
}

/** Records the inbox hides: they are dealt with where they happen. */
export function isChatSide(record: NotificationRecord): boolean {
  if (notificationClass(record) === "whatsapp_lead") return false;
  return record.notification_type.toLowerCase() === "chat" || CHAT_SIDE_TYPES.has(contextType(record).toLowerCase());
}

export const isInvitation = (record: NotificationRecord) => record.is_invite || record.notification_type === "enterprise_invite";
export { contextType };
