// A private task (on no board) made by the creation dialog: the personal-task
// create, and the date as it travels (with its time of day only when it has one).
import { z } from "zod";
import { apiClient } from "../../core/api";
import { hasTimeOfDay, toServerDateTime } from "../card-times";
import type { ResponsableRole } from "../people/rights";

export interface PrivateTaskRequest {
  title: string;
  description: string;
  date: Date | null;
  enterpriseId: number;
  /** The signed-in user, whose task it is without a person chosen. */
  userId: number;
  /** The person chosen, with the role chosen; without one the task is the caller's. */
  person?: { id: number; role: ResponsableRole } | null;
}

const createdSchema = z.union([
  z.looseObject({ card: z.looseObject({ id: z.number(), uuid: z.string() }) }).transform((a) => a.card),
  z.looseObject({ id: z.number(), uuid: z.string() }),
]);

/** "yyyy-MM-dd HH:mm:ss" with a time of day, else "yyyy-MM-dd". */
export const privateTaskDate = (date: Date | null): string | null => (date ? (hasTimeOfDay(date) ? toServerDateTime(date) : toServerDateTime(date).slice(0, 10)) : null);

/** Creates the task; answers its id and uuid. */
export async function createPrivateTask(request: PrivateTaskRequest): Promise<{ id: number; uuid: string }> {
  const answer = await apiClient.post("/card/create-private-card", {
    title: request.title,
    description: request.description,
    sort: 0,
    priority: "",
    date: privateTaskDate(request.date),
    enterprise_id: request.enterpriseId,
    user_id: request.person?.id ?? request.userId,
    ...(request.person ? { role: request.person.role } : {}),
  });
  return createdSchema.parse(answer.data);
}
