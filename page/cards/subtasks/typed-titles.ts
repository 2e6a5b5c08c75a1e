// What is being typed into child title fields, for the whole page: a row
// keeps its text while its id changes, and a create reads what was typed
// into its row before the service answered.
const typed = new Map<string, string>();

export const typedTitles = {
  get: (key: string | number | undefined): string | undefined => (key === undefined ? undefined : typed.get(String(key))),
  /** Under every key of the row (its client id and its id). */
  set(keys: Array<string | number | undefined>, text: string): void {
    for (const key of keys) if (key !== undefined && key !== "") typed.set(String(key), text);
  },
  drop(keys: Array<string | number | undefined>): void {
    for (const key of keys) if (key !== undefined) typed.delete(String(key));
  },
};

/** Waits up to 20 frames for a row's title field, then focuses it with its text selected. */
export function focusTitleField(rowId: string | number): void {
  let frames = 0;
  const attempt = () => {
    const field = document.getElementById(`subtask-input-${rowId}`) as HTMLInputElement | null;
    if (field) {
      if (document.activeElement !== field) {
        field.focus();
        field.select();
      }
      return;
    }
    frames += 1;
    if (frames < 20) requestAnimationFrame(attempt);
  };
  requestAnimationFrame(attempt);
}

/** Whether the title field of the row (under any of its ids) has the focus. */
export function isTitleFieldFocused(...rowIds: Array<string | number>): boolean {
  const focused = typeof document === "undefined" ? "" : (document.activeElement?.id ?? "");
  return rowIds.some((rowId) => focused === `subtask-input-${rowId}`);
}
