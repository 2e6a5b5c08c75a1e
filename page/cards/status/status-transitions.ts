// A card's status is not stored: it follows from its conclusion and progress
// times. The menu's three entries and what each one writes.
import { toServerDateTime } from "../card-times";

export type CardStatusState = "completed" | "in_progress" | "pending";

export const STATUS_ORDER: readonly CardStatusState[] = ["pending", "in_progress", "completed"];

export function cardStatusOf(dateConclusion: string | null | undefined, progress: string | null | undefined): CardStatusState {
  if (dateConclusion) return "completed";
  if (progress) return "in_progress";
  return "pending";
}

export interface StatusValues {
  dateConclusion: string | null;
  progress: string | null;
}

export interface StatusTransition extends StatusValues {
  state: CardStatusState;
  /** Translation key and Portuguese text of the success toast. */
  success: [key: string, text: string];
}

/** What choosing a state writes; choosing the current one writes it again with a new time. */
export function transitionTo(state: CardStatusState, now: Date = new Date()): StatusTransition {
  const stamp = toServerDateTime(now);
  switch (state) {
    case "pending":
      return { state, dateConclusion: null, progress: null, success: ["task_reopened_successfully", "Tarefa reaberta com sucesso!"] };
    case "in_progress":
      return { state, dateConclusion: null, progress: stamp, success: ["task_in_progress_successfully", "Tarefa em progresso com sucesso!"] };
    case "completed":
      return { state, dateConclusion: stamp, progress: null, success: ["task_completed_successfully", "Tarefa completada com sucesso"] };
  }
}

/** A board card still being created has a fractional number as id until the service answers. */
export function isTemporaryCardId(id: unknown): boolean {
  const n = typeof id === "string" && id.trim() !== "" ? Number(id) : id;
  return typeof n === "number" && Number.isFinite(n) && !Number.isInteger(n);
}
