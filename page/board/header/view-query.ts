// A view's address parameters as plain name-value pairs and back. Stored
// filters are put back through the query-state setter, so every hook reading
// the address sees them at once, with the address written after.

/** The parameters a view shows, as pairs: lists joined by commas, empty values and the given defaults left out. */
export function viewParamsOf(state: Record<string, unknown>, defaults: Record<string, string> = {}): [string, string][] {
  const out: [string, string][] = [];
  for (const [name, value] of Object.entries(state)) {
    if (Array.isArray(value)) {
      if (value.length > 0) out.push([name, value.join(",")]);
    } else if (typeof value === "string" && value !== "" && defaults[name] !== value) {
      out.push([name, value]);
    }
  }
  return out;
}

interface TextParser {
  parse: (value: string) => unknown;
}

/**
 * The setter's argument that makes a view show exactly `entries`: every
 * parameter of the view cleared unless named (or kept), each named one parsed
 * as the view reads it. Names the view does not know are dropped.
 */
export function viewStateFrom(parsers: Record<string, TextParser>, entries: [string, string][], keep: ReadonlySet<string> = new Set()): Record<string, unknown> {
  const next: Record<string, unknown> = {};
  for (const name of Object.keys(parsers)) if (!keep.has(name)) next[name] = null;
  for (const [name, value] of entries) {
    const parser = parsers[name];
    if (!parser || keep.has(name)) continue;
    next[name] = parser.parse(value) ?? null;
  }
  return next;
}
