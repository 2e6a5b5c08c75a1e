// What typed character sequences turn into, as a pure table: the editor's
// input rule asks `matchAutoformat` on every typed character outside code.

export type ListStyle = "disc" | "decimal" | "todo";

export type AutoformatAction =
  /** Remove the typed sequence and turn the block into `type`. */
  | { kind: "block"; type: "h1" | "h2" | "h3" | "blockquote"; remove: number }
  | { kind: "code-block"; remove: number }
  | { kind: "toggle"; remove: number }
  | { kind: "divider"; remove: number }
  | { kind: "list"; style: ListStyle; start?: number; checked?: boolean; remove: number }
  /** Remove `closeLength - 1` typed characters before the caret and `open.length` at `openAt`, marking what is between. */
  | { kind: "mark"; marks: readonly string[]; openAt: number; openLength: number; closeTyped: number }
  /** Replace the last `remove` characters before the caret (the typed one not yet in) with `insert`. */
  | { kind: "text"; remove: number; insert: string }
  /** Smart quotes: the opening quote at `openAt` and the typed closing one. */
  | { kind: "pair"; openAt: number; open: string; close: string };

const BLOCK_RULES: ReadonlyArray<[string, (remove: number) => AutoformatAction]> = [
  ["# ", (remove) => ({ kind: "block", type: "h1", remove })],
  ["## ", (remove) => ({ kind: "block", type: "h2", remove })],
  ["### ", (remove) => ({ kind: "block", type: "h3", remove })],
  ["> ", (remove) => ({ kind: "block", type: "blockquote", remove })],
  ["```", (remove) => ({ kind: "code-block", remove })],
  ["+ ", (remove) => ({ kind: "toggle", remove })],
  ["---", (remove) => ({ kind: "divider", remove })],
  ["—-", (remove) => ({ kind: "divider", remove })],
  ["___ ", (remove) => ({ kind: "divider", remove })],
];

export const MARK_RULES: ReadonlyArray<[string, readonly string[]]> = [
  ["***", ["bold", "italic"]],
  ["__*", ["underline", "italic"]],
  ["__**", ["underline", "bold"]],
  ["___***", ["underline", "bold", "italic"]],
  ["**", ["bold"]],
  ["__", ["underline"]],
  ["*", ["italic"]],
  ["_", ["italic"]],
  ["~~", ["strikethrough"]],
  ["^", ["superscript"]],
  ["~", ["subscript"]],
  ["`", ["code"]],
];

const DIGITS = ["⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"];
const SUB_DIGITS = ["₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"];

/** Replacements, in the order they are tried: [sequences, result]. */
export const TEXT_RULES: ReadonlyArray<[readonly string[], string]> = [
  // punctuation
  [["--"], "—"],
  [["..."], "…"],
  [[">>"], "»"],
  [["<<"], "«"],
  // legal signs
  [["(tm)", "(TM)"], "™"],
  [["(r)", "(R)"], "®"],
  [["(c)", "(C)"], "©"],
  // entities
  [["&trade;"], "™"],
  [["&reg;"], "®"],
  [["&copy;"], "©"],
  [["&sect;"], "§"],
  // arrows
  [["->"], "→"],
  [["<-"], "←"],
  [["=>"], "⇒"],
  [["<=", "≤="], "⇐"],
  // comparison
  [["!>"], "≯"],
  [["!<"], "≮"],
  [[">="], "≥"],
  [["<="], "≤"],
  [["!>="], "≱"],
  [["!<="], "≰"],
  // equality
  [["!="], "≠"],
  [["=="], "≡"],
  [["!==", "≠="], "≢"],
  [["~="], "≈"],
  [["!~="], "≉"],
  // operators
  [["+-"], "±"],
  [["%%"], "‰"],
  [["%%%", "‰%"], "‱"],
  // fractions
  ...(
    [
      ["1/2", "½"], ["1/3", "⅓"], ["1/4", "¼"], ["1/5", "⅕"], ["1/6", "⅙"], ["1/7", "⅐"], ["1/8", "⅛"], ["1/9", "⅑"],
      ["1/10", "⅒"], ["2/3", "⅔"], ["2/5", "⅖"], ["3/4", "¾"], ["3/5", "⅗"], ["3/8", "⅜"], ["4/5", "⅘"], ["5/6", "⅚"],
      ["5/8", "⅝"], ["7/8", "⅞"],
    ] as const
  ).map(([from, to]): [readonly string[], string] => [[from], to]),
  // superscripts and subscripts
  [["^o"], "°"],
  [["^+"], "⁺"],
  [["^-"], "⁻"],
  ...DIGITS.map((sign, digit): [readonly string[], string] => [[`^${digit}`], sign]),
  [["~+"], "₊"],
  [["~-"], "₋"],
  ...SUB_DIGITS.map((sign, digit): [readonly string[], string] => [[`~${digit}`], sign]),
];

/** Every character that may complete a rule: the input rule only listens to these. */
export const AUTOFORMAT_TRIGGERS: readonly string[] = [
  ...new Set([
    ...BLOCK_RULES.map(([match]) => match.at(-1)!),
    ...MARK_RULES.map(([match]) => match[0]!),
    ...TEXT_RULES.flatMap(([matches]) => matches.map((match) => match.at(-1)!)),
    '"',
    "'",
    " ",
  ]),
];

const reverse = (text: string) => [...text].reverse().join("");
const isSpace = (char: string | undefined) => char !== undefined && /\s/.test(char);

function markRule(full: string): AutoformatAction | undefined {
  for (const [match, marks] of MARK_RULES) {
    const close = reverse(match);
    if (!full.endsWith(close)) continue;
    const rest = full.slice(0, -close.length);
    const openAt = rest.lastIndexOf(match);
    if (openAt < 0) continue;
    if (openAt > 0 && !isSpace(rest[openAt - 1])) continue;
    const between = rest.slice(openAt + match.length);
    if (between === "" || isSpace(between[0]) || isSpace(between.at(-1))) continue;
    return { kind: "mark", marks, openAt, openLength: match.length, closeTyped: close.length - 1 };
  }
  return undefined;
}

function pairRule(full: string): AutoformatAction | undefined {
  const typed = full.at(-1);
  if (typed !== '"' && typed !== "'") return undefined;
  const rest = full.slice(0, -1);
  const openAt = rest.lastIndexOf(typed);
  if (openAt < 0 || openAt === rest.length - 1) return undefined;
  return typed === '"' ? { kind: "pair", openAt, open: "“", close: "”" } : { kind: "pair", openAt, open: "‘", close: "’" };
}

function textRule(full: string): AutoformatAction | undefined {
  for (const [matches, insert] of TEXT_RULES) {
    const match = matches.find((sequence) => full.endsWith(sequence));
    if (match) return { kind: "text", remove: match.length - 1, insert };
  }
  return undefined;
}

function listRule(full: string): AutoformatAction | undefined {
  const remove = full.length - 1;
  if (full === "* " || full === "- ") return { kind: "list", style: "disc", remove };
  if (full === "[] ") return { kind: "list", style: "todo", checked: false, remove };
  if (full === "[x] ") return { kind: "list", style: "todo", checked: true, remove };
  const numbered = /^(\d+)[.)] $/.exec(full);
  if (numbered) return { kind: "list", style: "decimal", start: Math.max(1, Number(numbered[1])), remove };
  return undefined;
}

/**
 * The rule a typed character completes, given the block's text from its
 * start up to the caret; the first rule that matches wins.
 */
export function matchAutoformat(textBefore: string, typed: string): AutoformatAction | undefined {
  const full = textBefore + typed;
  for (const [match, action] of BLOCK_RULES) if (full === match) return action(textBefore.length);
  return markRule(full) ?? pairRule(full) ?? textRule(full) ?? listRule(full);
}

// Each produced character and the first sequence that produces it.
const PRODUCED_BY = new Map<string, string>();
for (const [matches, insert] of TEXT_RULES) if (!PRODUCED_BY.has(insert)) PRODUCED_BY.set(insert, matches[0]!);

/** The sequence Backspace brings back in place of a produced character, or undefined for any other. */
export function sequenceProducing(char: string): string | undefined {
  return PRODUCED_BY.get(char);
}
