export interface Mention {
  type: "mention";
  value: string;
  user_id: number | "all" | "here" | "channel";
  id: string;
}

const BROADCAST = new Set(["all", "here", "channel"]);
type Node = { type?: unknown; url?: unknown; id?: unknown; text?: unknown; children?: unknown };

/** The person mentions of a rich-text document given as JSON text. */
export function extractMentions(json: string): Mention[] {
  let parsed: unknown;
  try {
    parsed = JSON.parse(json);
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  const found: Mention[] = [];
  const walk = (node: unknown) => {
    if (!node || typeof node !== "object") return;
    const n = node as Node;
    const children = Array.isArray(n.children) ? n.children : [];
    if (n.type === "a" && typeof n.url === "string" && n.url.startsWith("user:")) {
      const rest = n.url.slice(5);
      const first = children[0] as Node | undefined;
      const value = typeof first?.text === "string" ? first.text : "";
      const id = typeof n.id === "string" ? n.id : "";
      if (BROADCAST.has(rest)) found.push({ type: "mention", value, user_id: rest as Mention["user_id"], id });
      else if (/^\d+$/.test(rest)) found.push({ type: "mention", value, user_id: Number(rest), id });
    }
    for (const child of children) walk(child);
  };
  for (const node of parsed) walk(node);
  return found;
}

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
/** "@" and the word at the start or after white space, ending where letters and digits end (Unicode-aware). */
const mentionPattern = (word: string) => new RegExp(`(?:^|\\s)@${word}(?![\\p{L}\\p{N}_])`, "iu");
const BROADCAST_WORDS = mentionPattern("(?:todos|todo|all|here|channel)");

/** Whether a message addresses the user: by id or name, or (with the flag) to everyone. */
export function mentionsUser(message: string | null | undefined, userId: number | string, userName: string | null | undefined, includeBroadcast = true): boolean {
  if (!message) return false;
  const mentions = extractMentions(message);
  if (mentions.length > 0) {
    return mentions.some((m) => String(m.user_id) === String(userId) || (includeBroadcast && typeof m.user_id === "string"));
  }
  if (includeBroadcast && BROADCAST_WORDS.test(message)) return true;
  if (mentionPattern(escape(String(userId))).test(message)) return true;
  const name = (userName ?? "").trim();
  return name !== "" && mentionPattern(escape(name)).test(message);
}
