// A screen that draws the same few words in every row (a board's tiles) asks the translator for
// each of them again per row, and each lookup copies the library's options and walks its
// language fallbacks. The translator returned here answers a plain lookup (a key and its default,
// nothing else) from what it answered before. A translator stands for one language and one set
// of loaded files (the hook hands out a new one when either changes), so one is made per
// translator and goes with it.
import type { TFunction } from "i18next";

type Lookup = (key: unknown, ...rest: unknown[]) => unknown;

/** The default of a lookup that names only a key and its default, else undefined. */
function plainDefault(rest: unknown[]): string | undefined {
  if (rest.length !== 1) return undefined;
  const [options] = rest;
  if (typeof options === "string") return options;
  if (typeof options !== "object" || options === null) return undefined;
  const keys = Object.keys(options);
  if (keys.length !== 1 || keys[0] !== "defaultValue") return undefined;
  const value = (options as { defaultValue: unknown }).defaultValue;
  return typeof value === "string" ? value : undefined;
}

/** The translator `t`, remembering its answers to plain lookups; any other call goes to `t` as it is. */
export function rememberLookups(t: TFunction): TFunction {
  const lookup = t as unknown as Lookup;
  const answers = new Map<string, unknown>();
  const remembering: Lookup = (key, ...rest) => {
    const fallback = typeof key === "string" ? plainDefault(rest) : undefined;
    if (fallback === undefined) return lookup(key, ...rest);
    const id = `${key as string}\u0000${fallback}`;
    if (answers.has(id)) return answers.get(id);
    const answer = lookup(key, ...rest);
    answers.set(id, answer);
    return answer;
  };
  return remembering as unknown as TFunction;
}
