// A board column (`Pipeline`) as the service sends it and the page keeps it.
// Parsed loosely: every field the service adds travels on to the caches and
// the local table.
import { z } from "zod";

const flag = z
  .union([z.number(), z.boolean(), z.string()])
  .nullish()
  .transform((v) => (v === true || v === 1 || v === "1" ? 1 : 0));
const id = z.union([z.number(), z.string()]);

export const pipelineSchema = z.looseObject({
  id,
  uuid: z.string().nullish(),
  name: z.string().catch(""),
  color: z.string().nullish(),
  photo: z.string().nullish(),
  hide: flag.optional(),
  sort: z.number().catch(0),
  column_order: z.unknown().optional(),
  only_responsable_card: flag.optional(),
  environment_id: id.nullish(),
  enterprise_id: id.nullish(),
  deleted_at: z.string().nullish(),
  /** Page side: the temporary id of a column created here, kept after the service id arrives. */
  client_key: id.nullish(),
  /** Page side: true until the service answered the creation. */
  is_optimistic: z.boolean().optional(),
});

export type Pipeline = z.infer<typeof pipelineSchema>;

/** The columns of an answer's list; entries that are no column are left out. */
export function parsePipelines(list: unknown): Pipeline[] {
  if (!Array.isArray(list)) return [];
  return list.flatMap((entry) => {
    const parsed = pipelineSchema.safeParse(entry);
    return parsed.success ? [parsed.data] : [];
  });
}
