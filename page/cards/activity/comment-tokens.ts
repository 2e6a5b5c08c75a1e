// A comment's text split into plain text, mentions of known names and web
// addresses. The view builds nodes from the tokens; no markup from the
// service is ever shown as such.

export type CommentToken = { kind: "text"; text: string } | { kind: "mention"; text: string; name: string } | { kind: "link"; text: string };

const EVERYONE = ["todos", "all"];
const LINK = /^https?:\/\/\S+/i;

/** The tokens of one line; longer names are tried first and match literally. */
export function tokenizeLine(line: string, names: readonly string[]): CommentToken[] {
  const known = [...new Set([...names.filter((n) => n.trim() !== ""), ...EVERYONE])].sort((a, b) => b.length - a.length);
  const tokens: CommentToken[] = [];
  let text = "";
  const flush = () => {
    if (text) tokens.push({ kind: "text", text });
    text = "";
  };
  let i = 0;
  while (i < line.length) {
    const rest = line.slice(i);
    if (line[i] === "@") {
      const name = known.find((n) => (EVERYONE.includes(n) ? rest.slice(1, n.length + 1).toLowerCase() === n : rest.startsWith(n, 1)));
      if (name) {
        flush();
        const matched = rest.slice(1, name.length + 1);
        tokens.push({ kind: "mention", text: `@${matched}`, name: matched });
        i += name.length + 1;
        continue;
      }
    }
    const link = (i === 0 || /\s/.test(line[i - 1]!)) && LINK.exec(rest);
    if (link) {
      flush();
      tokens.push({ kind: "link", text: link[0] });
      i += link[0].length;
      continue;
    }
    text += line[i];
    i += 1;
  }
  flush();
  return tokens;
}

export const isEveryone = (name: string) => EVERYONE.includes(name.toLowerCase());

/** A comment's lines, each as its tokens. */
export const tokenizeComment = (comment: string, names: readonly string[]): CommentToken[][] => comment.split(/\r?\n/).map((line) => tokenizeLine(line, names));
