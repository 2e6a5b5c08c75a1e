// A due date earlier than some subtask's: the service answers 409 with those
// subtasks, the user chooses, and only a confirmed choice is sent again (as a
// new outbox action) with the subtasks pulled along.
import { apiErrorData, apiErrorStatus } from "../../core/api";
import { z } from "zod";

const subtaskSchema = z.looseObject({
  id: z.union([z.number(), z.string()]),
  uuid: z.string().nullish(),
  title: z.string().nullish(),
  due_date: z.string().nullish(),
});
export type CascadeSubtask = z.infer<typeof subtaskSchema>;

const listSchema = z.array(subtaskSchema).min(1);

/** The later subtasks a 409 carries (under `data.subtasks`, else `subtasks`), or none when it is no cascade conflict. */
export function cascadeSubtasksOf(error: unknown): CascadeSubtask[] | null {
  if (apiErrorStatus(error) !== 409) return null;
  const body = apiErrorData(error) as { data?: { subtasks?: unknown }; subtasks?: unknown } | undefined;
  const parsed = listSchema.safeParse(body?.data?.subtasks ?? body?.subtasks);
  return parsed.success ? parsed.data : null;
}

export const CASCADE_CANCELLED = "cascade cancelado pelo usuário";

/** The user kept the subtasks' dates: the change is dropped and nothing more is said. */
export class CascadeRefusal extends Error {
  readonly cascadeCancelled = true;
  constructor() {
    super(CASCADE_CANCELLED);
  }
}

export const isCascadeRefusal = (error: unknown): boolean => (error as { cascadeCancelled?: unknown } | null)?.cascadeCancelled === true;

export interface CascadeFields {
  cascade_subtasks?: true;
}

/**
 * Runs `write` plainly; on a cascade conflict asks `confirm` with the later
 * subtasks and runs it once more with them pulled along, or throws a refusal.
 */
export async function runWithCascade<T>(
  write: (extra: CascadeFields) => Promise<T>,
  confirm: (subtasks: CascadeSubtask[]) => Promise<boolean>,
): Promise<T> {
  try {
    return await write({});
  } catch (error) {
    const subtasks = cascadeSubtasksOf(error);
    if (!subtasks) throw error;
    if (!(await confirm(subtasks))) throw new CascadeRefusal();
    return write({ cascade_subtasks: true });
  }
}
