import type { KatexOptions } from "katex";

/** How formulas are drawn: errors in red rather than thrown, untrusted commands refused, bounded sizes. */
export const TEX_OPTIONS: KatexOptions = {
  displayMode: true,
  errorColor: "#cc0000",
  macros: { "\\f": "#1f(#2)" },
  fleqn: false,
  leqno: false,
  strict: "warn",
  throwOnError: false,
  trust: false,
  output: "htmlAndMathml",
  // a pasted formula cannot blow up the page
  maxSize: 50,
  maxExpand: 1000,
};

type Katex = typeof import("katex").default;
let katex: Promise<Katex> | null = null;

/** The formula renderer and its styles, loaded with the first formula shown. */
export function loadTex(): Promise<Katex> {
  katex ??= Promise.all([import("katex"), import("katex/dist/katex.min.css")]).then(([module]) => module.default);
  return katex;
}
