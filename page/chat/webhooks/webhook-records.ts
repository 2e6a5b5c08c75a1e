import { z } from "zod";

const named = z
  .object({ name: z.string().nullish() })
  .nullish()
  .transform((value) => (value ? { name: value.name ?? "" } : null));

/** A webhook as the service lists it; the secret never comes. */
export const inboundWebhookSchema = z.object({
  id: z.coerce.number(),
  url: z.string(),
  type: z.enum(["chat", "whatsapp"]).catch("chat"),
  active: z.union([z.boolean(), z.number()]).transform(Boolean),
  name: z.string().nullish().transform((value) => value ?? null),
  created_at: z.string().nullish().transform((value) => value ?? ""),
  chat: z
    .object({ id: z.coerce.number(), title: z.string().nullish().transform((value) => value ?? ""), avatar: z.string().nullish() })
    .nullish()
    .transform((value) => value ?? null),
  wp_number: named,
  whatsapp_environment: named,
  whatsapp_pipeline: named,
});
export type InboundWebhook = z.infer<typeof inboundWebhookSchema>;

export const chatWebhookAnswerSchema = z.object({ data: inboundWebhookSchema.nullable().catch(null) });
export const webhookListSchema = z.object({ data: z.array(inboundWebhookSchema).catch([]) });

/** The body outside systems post, as the page shows and copies it. */
export const WEBHOOK_PAYLOAD_EXAMPLE = JSON.stringify({ message: "seu texto aqui" }, null, 2);
