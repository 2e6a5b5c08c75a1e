import { z } from "zod";
import { madeOnFirstUse } from "../../core/boot/made-on-first-use";

function buildSchemas() {
  /** Chat and message ids travel as numbers or texts; the page compares them as text. */
  const textId = z.union([z.string(), z.number()]).transform((value) => String(value));
  /** User ids are compared as numbers. */
  const userId = z.union([z.number(), z.string()]).transform((value) => Number(value));
  const nullableText = z.string().nullish();

  const chatKindSchema = z.enum(["direct", "channel", "environment", "enterprise", "connect"]);

  const chatAuthorSchema = z.looseObject({
    id: userId,
    name: z.string().default(""),
    email: nullableText,
    about: nullableText,
    profile_picture: nullableText,
    color_icon_enterprise: z.looseObject({ color: nullableText, letter: nullableText }).nullish(),
  });

  const chatMediaSchema = z.looseObject({
    id: textId,
    url: z.string(),
    type: z.string().default("application/octet-stream"),
    name: z.string().default(""),
    size: z.number().default(0),
  });

  const reactionsSchema = z.record(z.string(), z.array(z.looseObject({ id: userId, name: z.string().default("") })));

  const chatMessageSchema = z.looseObject({
    id: textId,
    chat_id: textId.nullish(),
    content: z
      .looseObject({
        text: z.string().nullish().transform((text) => text ?? ""),
        medias: z.array(chatMediaSchema).nullish().transform((list) => list ?? []),
        audio: z.looseObject({ id: textId.nullish(), url: z.string(), duration: z.number().nullish(), size: z.number().nullish() }).nullish(),
        webhook: z.looseObject({}).nullish(),
        webhook_id: z.unknown().optional(),
      })
      .default({ text: "", medias: [] }),
    author: chatAuthorSchema.nullish(),
    parent: z.looseObject({ id: textId, text: nullableText, author: chatAuthorSchema.nullish(), deleted_at: nullableText }).nullish(),
    sent_at: nullableText,
    edited_at: nullableText,
    deleted_at: nullableText,
    reactions: z.preprocess((value) => (value && typeof value === "object" && !Array.isArray(value) ? value : {}), reactionsSchema),
    forwarded_from: z.looseObject({}).nullish(),
    linked_cards: z.array(z.looseObject({ id: textId.nullish(), uuid: z.string(), title: z.string().default("") })).nullish(),
    scheduled_at: nullableText,
    schedule_status: z.enum(["pending", "failed", "sent"]).nullish(),
    system: z.looseObject({ kind: z.string().optional(), new_value: z.unknown().optional() }).nullish(),
    /** The sender's tag for its optimistic copy, echoed on the answer and the push of a new message. */
    client_id: z.string().nullish(),
  });
  /** A message the service posts later; posted ones stay listed with `sent_at`. */
  const scheduledMessageSchema = chatMessageSchema.extend({
    content: chatMessageSchema.shape.content.unwrap().extend({ audio_duration: z.number().nullish() }).default({ text: "", medias: [] }),
    original_scheduled_at: nullableText,
  });

  const chatSummarySchema = z.looseObject({
    id: textId,
    kind: chatKindSchema.optional(),
    name: z.string().optional(),
    description: nullableText,
    avatar: z.looseObject({ kind: z.string().optional(), photo: nullableText, color: nullableText }).nullish(),
    unread_messages: z.number().optional(),
    last_message: chatMessageSchema.nullish(),
    ws_channel: z.looseObject({ name: z.string() }).nullish(),
    is_favorite: z.boolean().optional(),
    notification_level: z.enum(["all", "mentions", "none"]).optional(),
    manually_unread: z.boolean().optional(),
    status: z.enum(["online", "absent", "offline"]).catch("offline").optional(),
    contact_user_id: userId.optional(),
    environment_id: userId.optional(),
    connection_uuid: z.string().optional(),
    is_shared: z.boolean().optional(),
    enterprises: z.array(z.unknown()).optional(),
    is_external: z.boolean().optional(),
    origin_enterprise: z.looseObject({ name: nullableText, photo: nullableText, color: nullableText }).nullish(),
    external_with: z.unknown().optional(),
    is_blocked: z.boolean().optional(),
    members_count: z.number().optional(),
    can_manage: z.boolean().optional(),
  });

  const chatParticipantSchema = z.looseObject({
    user: z
      .looseObject({ id: userId, name: z.string().default(""), email: nullableText, photo: nullableText, status: nullableText })
      .nullish(),
    role: z.enum(["owner", "admin", "member"]).catch("member").default("member"),
    is_external: z.boolean().optional(),
    origin_enterprise: z.looseObject({}).nullish(),
    color: nullableText,
    letter: nullableText,
  });

  const chatDetailSchema = chatSummarySchema.extend({
    participants: z.array(chatParticipantSchema).default([]),
    settings: z
      .looseObject({ visibility: z.enum(["public", "private"]).catch("public").default("public"), only_admins_can_post: z.boolean().default(false) })
      .default({ visibility: "public", only_admins_can_post: false }),
  });

  /** A list of summaries; entries without an id are dropped, a non-list counts as empty. */
  const summaryList = z.preprocess(
    (value) => (Array.isArray(value) ? value.filter((entry) => entry && typeof entry === "object" && "id" in entry && entry.id != null) : []),
    z.array(chatSummarySchema),
  );

  // The object form is tried first: the list form accepts anything, reading a non-list as empty.
  const favoritesSchema = z.union([
    z.looseObject({ directs: summaryList, environments: summaryList, channel: summaryList, connections: summaryList.optional() }),
    summaryList,
  ]);

  const chatListSchema = z.looseObject({
    favorites: z.preprocess((value) => (value && typeof value === "object" ? value : []), favoritesSchema),
    channel: summaryList,
    environments: summaryList,
    directs: summaryList,
    connections: summaryList,
    chats_style: z.looseObject({ sort: z.record(z.string(), z.record(z.string(), z.number())).optional() }).nullish(),
  });

  const messagePageSchema = z.looseObject({
    data: z.looseObject({
      paginate: z.looseObject({
        data: z.array(chatMessageSchema),
        current_page: z.number(),
        last_page: z.number(),
        has_more: z.boolean().optional(),
        next_cursor: z.union([z.string(), z.number()]).nullish(),
      }),
    }),
  });

  /** One file of a chat's files tab, with who sent it and when. */
  const chatFileSchema = z.looseObject({
    id: textId.nullish(),
    message_id: textId.nullish(),
    kind: z.string().nullish(),
    url: z.string().nullish(),
    path: z.string().nullish(),
    type: z.string().nullish(),
    name: z.string().nullish(),
    size: z.number().nullish(),
    created_at: nullableText,
    sender: z.looseObject({ name: z.string().nullish() }).nullish(),
  });

  const chatFilesPageSchema = z.looseObject({
    data: z.looseObject({
      data: z.array(chatFileSchema),
      current_page: z.number(),
      last_page: z.number(),
    }),
  });

  return {
    chatKindSchema,
    chatAuthorSchema,
    chatMediaSchema,
    reactionsSchema,
    chatMessageSchema,
    scheduledMessageSchema,
    scheduledListSchema: wrapped(z.array(scheduledMessageSchema)),
    chatSummarySchema,
    chatParticipantSchema,
    chatDetailSchema,
    favoritesSchema,
    chatListSchema,
    messagePageSchema,
    chatFileSchema,
    chatFilesPageSchema,
  };
}

type Schemas = ReturnType<typeof buildSchemas>;

/** The chat's record schemas, built the first time they are asked for: the signed-in application's start parses none. */
export const chatSchemas = madeOnFirstUse(buildSchemas);

export type ChatKind = z.infer<Schemas["chatKindSchema"]>;
export type NotificationLevel = "all" | "mentions" | "none";
export type PresenceStatus = "online" | "absent" | "offline";
export type ChatAuthor = z.infer<Schemas["chatAuthorSchema"]>;
export type ChatMedia = z.infer<Schemas["chatMediaSchema"]>;
export type ChatReactions = z.infer<Schemas["reactionsSchema"]>;
export type ChatMessage = z.infer<Schemas["chatMessageSchema"]>;
export type ScheduledMessage = z.infer<Schemas["scheduledMessageSchema"]>;
export type ChatSummary = z.infer<Schemas["chatSummarySchema"]>;
export type ChatParticipant = z.infer<Schemas["chatParticipantSchema"]>;
export type ChatDetail = z.infer<Schemas["chatDetailSchema"]>;
export type ChatList = z.infer<Schemas["chatListSchema"]>;
export type DirectoryLists = Omit<ChatList, "chats_style">;
export type MessagePage = z.infer<Schemas["messagePageSchema"]>;
export type ChatFile = z.infer<Schemas["chatFileSchema"]>;
export type ChatFilesPage = z.infer<Schemas["chatFilesPageSchema"]>;

/** The service's wrapper of one record. */
export const wrapped = <T extends z.ZodType>(schema: T) => z.looseObject({ data: schema });
