import type { RecurrenceInfo } from "../../cards";
import type { RecurringItem } from "./calendar-events";

const NONE: RecurringItem<RecurrenceInfo>[] = [];

/** The company's recurring cards and templates, for users who may edit the environment's content. */
export function useRecurringItems(enabled: boolean): RecurringItem<RecurrenceInfo>[] {
  void enabled;
  return NONE;
}
