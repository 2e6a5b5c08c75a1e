// The open and done counters of a card's children, read once per parent and
// then kept by the tab's own operations.
import { useCallback, useEffect, useState } from "react";

export interface ChildCounters {
  pending: number;
  done: number;
}

export function useChildCounters(parentId: number, read: (parentId: number) => Promise<{ amount_subtask_pending: number; amount_card_conclusion: number }>) {
  // kept with the parent they were read for: another parent starts from 0 until its answer
  const [state, setState] = useState<ChildCounters & { parentId: number }>({ parentId, pending: 0, done: 0 });
  useEffect(() => {
    let live = true;
    read(parentId).then(
      (answer) => live && setState({ parentId, pending: answer.amount_subtask_pending ?? 0, done: answer.amount_card_conclusion ?? 0 }),
      () => live && setState({ parentId, pending: 0, done: 0 }),
    );
    return () => {
      live = false;
    };
  }, [parentId, read]);
  const counters: ChildCounters = state.parentId === parentId ? { pending: state.pending, done: state.done } : { pending: 0, done: 0 };
  /** Moves `pending` (and `done` the other way when a row changes screen); never below 0. */
  const adjust = useCallback(
    (pending: number, done = 0) => {
      setState((now) => {
        const base = now.parentId === parentId ? now : { parentId, pending: 0, done: 0 };
        return { parentId, pending: Math.max(0, base.pending + pending), done: Math.max(0, base.done + done) };
      });
    },
    [parentId],
  );
  return { counters, adjust };
}
