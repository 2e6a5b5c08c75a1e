import { apiErrorStatus } from "../../core/api";
import { toast } from "../../core/ui";
import { outboxFailureText } from "../../outbox";
import { isCascadeRefusal } from "./cascade";

/**
 * Says what a refused due date needs said: nothing for a kept cascade (the
 * user chose it), the service's reason for a refusal of rights or data.
 * Answers whether it was reported.
 */
export function reportDueDateRefusal(error: unknown): boolean {
  if (isCascadeRefusal(error)) return true;
  const status = apiErrorStatus(error);
  if (status !== 403 && status !== 422) return false;
  toast.error(outboxFailureText(error, "cards"));
  return true;
}
