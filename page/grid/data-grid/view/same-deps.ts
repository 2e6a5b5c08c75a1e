/** Whether two lists of a memoised part's inputs hold the same values, one by one. */
export const sameDeps = (a: readonly unknown[], b: readonly unknown[]) => a.length === b.length && a.every((value, i) => Object.is(value, b[i]));
