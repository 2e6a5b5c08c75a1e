// The text of a field edited in place and saved when it is left. Until
// something is typed the draft is the current value, so a change made
// elsewhere shows at once and leaving the field sends nothing; what is typed
// is kept (a newer copy of the record does not overwrite it) until it is saved.
import { useCallback, useState } from "react";

/** What a save answers: false keeps the typed text (refused, or not complete yet). */
export type DraftSave = (text: string) => boolean | void | Promise<boolean | void>;

export interface FieldDraft {
  draft: string;
  /** Something typed is waiting to be saved. */
  edited: boolean;
  edit: (text: string) => void;
  /** On leaving the field: a typed text that differs from the value goes to `save`; none, or one equal to the value, sends nothing. */
  commit: (save: DraftSave) => void;
  /** Drops what was typed: the field shows the value again. */
  reset: () => void;
}

const exactly = (a: string, b: string) => a === b;

export function useFieldDraft(value: string, same: (a: string, b: string) => boolean = exactly): FieldDraft {
  const [typed, setTyped] = useState<string | null>(null);
  const reset = useCallback(() => setTyped(null), []);
  const commit = (save: DraftSave) => {
    if (typed === null) return;
    if (same(typed, value)) return setTyped(null);
    const sent = typed;
    // a text typed after this one was sent stays
    const settle = (answer: boolean | void) => {
      if (answer !== false) setTyped((now) => (now === sent ? null : now));
    };
    const answer = save(sent);
    if (answer instanceof Promise) answer.then(settle, () => undefined);
    else settle(answer);
  };
  return { draft: typed ?? value, edited: typed !== null, edit: setTyped, commit, reset };
}
