import { z } from "zod";
import { madeOnFirstUse } from "../../core/boot/made-on-first-use";

/**
 * The records of the number administration screens (templates, schedules,
 * automations, reports and leads), parsed once from the wire. Fields the
 * service may leave out get their empty form so the screens never test for it.
 */
function buildSchemas() {
  const id = z.union([z.number(), z.string()]).transform(String);
  const text = z.string().nullish().transform((value) => value ?? "");
  const nullableText = z.string().nullish().transform((value) => value ?? null);
  const count = z.coerce.number().catch(0);
  const list = <T extends z.ZodType>(item: T) => z.array(item).nullish().transform((value) => value ?? []);

  const wpAttachmentSchema = z.object({
    url: z.string(),
    type: z.enum(["image", "video", "document"]).catch("document"),
    fileName: z.string().optional(),
    mimetype: z.string().optional(),
    caption: z.string().optional(),
  });

  const wpStandardMessageSchema = z.object({
    id,
    title: text,
    content: text,
    attachments: list(wpAttachmentSchema),
  });

  const wpScheduledMessageSchema = z.object({
    id,
    type: text,
    content: text,
    scheduled_at: z.string(),
    status: text,
  });

  const wpAutomationSchema = z.object({
    type: z.string(),
    enabled: z.union([z.boolean(), z.number()]).transform(Boolean).catch(false),
    config: z.record(z.string(), z.unknown()).nullish().transform((value) => value ?? {}),
  });

  const wpReportSchema = z.object({
    avg_first_response: nullableText,
    avg_resolution_time: nullableText,
    total_conversations: count,
    conversion_rate: z.coerce.number().nullish().transform((value) => value ?? null).catch(null),
    volume_by_day: list(z.object({ date: z.string(), total: count })),
    conversations_by_agent: list(z.object({ user_id: id, name: text, total: count })),
    funnel_stages: list(z.object({ stage: text, count, pct: count })),
    conversations_by_pipeline: list(z.object({ pipeline_id: id, name: text, total: count })),
  });

  const leadPersonSchema = z.object({
    id,
    name: text,
    profile_photo_path: nullableText,
    color: nullableText,
    letter: nullableText,
  });

  const wpLeadSchema = z.object({
    name: text,
    phone: text,
    photo: nullableText,
    created_at: nullableText,
    last_message_at: nullableText,
    card: z
      .object({
        id,
        uuid: z.string(),
        name: text,
        status: z.enum(["pending", "in_progress", "done"]).catch("pending"),
        created_at: nullableText,
        deleted_at: nullableText,
        pipeline: z.object({ name: text, color: nullableText }).nullish().transform((value) => value ?? null),
        responsable: list(leadPersonSchema),
      })
      .nullish()
      .transform((value) => value ?? null),
  });

  const wpLeadsAnswerSchema = z.object({
    data: z.object({
      leads: list(wpLeadSchema),
      counts: z
        .object({ all: count, active: count, deleted: count })
        .nullish()
        .transform((value) => value ?? { all: 0, active: 0, deleted: 0 }),
      total: count,
    }),
  });

  const wpQrCodeSchema = z.object({ qr_code: nullableText, status: text });

  const wpReconnectSchema = z.object({
    message: text,
    data: z.object({ status: text }).nullish().transform((value) => value ?? { status: "" }),
  });

  return {
    wpAttachmentSchema,
    wpStandardMessageSchema,
    wpScheduledMessageSchema,
    wpAutomationSchema,
    wpReportSchema,
    wpLeadSchema,
    wpLeadsAnswerSchema,
    wpQrCodeSchema,
    wpReconnectSchema,
  };
}

type Schemas = ReturnType<typeof buildSchemas>;

/** The number administration screens' record schemas, built the first time they are asked for: the signed-in application's start parses none. */
export const wpAdminSchemas = madeOnFirstUse(buildSchemas);

export type WpAttachment = z.infer<Schemas["wpAttachmentSchema"]>;
export type WpStandardMessage = z.infer<Schemas["wpStandardMessageSchema"]>;
export type WpScheduledMessage = z.infer<Schemas["wpScheduledMessageSchema"]>;
export type WpAutomation = z.infer<Schemas["wpAutomationSchema"]>;
export type WpReport = z.infer<Schemas["wpReportSchema"]>;
export type WpLead = z.infer<Schemas["wpLeadSchema"]>;
export type WpLeadsAnswer = z.infer<Schemas["wpLeadsAnswerSchema"]>;
export type WpQrCode = z.infer<Schemas["wpQrCodeSchema"]>;
export type WpReconnectAnswer = z.infer<Schemas["wpReconnectSchema"]>;

/** The filters of the leads report; empty ones are not sent. */
export interface WpLeadFilters {
  search?: string;
  pipeline_id?: string | number;
  status?: string;
  responsible_id?: string | number;
  last_message_from?: string;
  last_message_to?: string;
  created_from?: string;
  created_to?: string;
  trashed?: string;
}

export const WP_LEAD_FILTER_KEYS = [
  "search",
  "pipeline_id",
  "status",
  "responsible_id",
  "last_message_from",
  "last_message_to",
  "created_from",
  "created_to",
  "trashed",
] as const satisfies ReadonlyArray<keyof WpLeadFilters>;

/** The query of one leads page: the page, its size and every filter that is set (the search trimmed). */
export function wpLeadParams(filters: WpLeadFilters, page: number, perPage: number): Record<string, string | number> {
  const params: Record<string, string | number> = { page, per_page: perPage };
  for (const key of WP_LEAD_FILTER_KEYS) {
    const value = filters[key];
    const given = typeof value === "string" ? value.trim() : value;
    if (given !== undefined && given !== null && given !== "") params[key] = given;
  }
  return params;
}

/** The next leads page while fewer leads are loaded than the report's total; an empty page ends it too, so a wrong total cannot loop. */
export function nextLeadsPage(pages: WpLeadsAnswer[]): number | undefined {
  const last = pages[pages.length - 1];
  if (!last || last.data.leads.length === 0) return undefined;
  const loaded = pages.reduce((sum, page) => sum + page.data.leads.length, 0);
  return loaded < last.data.total ? pages.length + 1 : undefined;
}
