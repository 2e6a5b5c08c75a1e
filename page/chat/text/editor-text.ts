export type MentionForm = "plain" | "bracket";

/** Mention elements of the editor carry who they name. */
export const MENTION_ID = "data-mention-id";
export const MENTION_NAME = "data-mention-name";

const BLOCKS = new Set(["DIV", "P", "LI", "BLOCKQUOTE", "PRE", "UL", "OL"]);
/** Blocks that begin on a line of their own even right after inline text. */
const OWN_LINE = new Set(["DIV", "P", "BLOCKQUOTE", "PRE", "UL", "OL"]);
const MEANINGFUL = `[${MENTION_ID}], pre, blockquote, ul, ol, code, a`;

const endLine = (text: string) => (text !== "" && !text.endsWith("\n") ? `${text}\n` : text);

function write(node: Node, form: MentionForm, insidePre: boolean): string {
  if (node.nodeType === Node.TEXT_NODE) return node.textContent ?? "";
  if (node.nodeType !== Node.ELEMENT_NODE) return "";
  const element = node as Element;
  if (element.hasAttribute(MENTION_ID)) {
    const name = element.getAttribute(MENTION_NAME) ?? element.textContent?.replace(/^@/, "") ?? "";
    return form === "bracket" ? `@[${name}](User:${element.getAttribute(MENTION_ID)})` : `@${name}`;
  }
  const tag = element.tagName;
  const inner = () => children(element, form, insidePre || tag === "PRE");
  let text: string;
  switch (tag) {
    case "B":
    case "STRONG":
      text = `*${inner()}*`;
      break;
    case "I":
    case "EM":
      text = `_${inner()}_`;
      break;
    case "U":
      text = `<u>${inner()}</u>`;
      break;
    case "S":
    case "STRIKE":
    case "DEL":
      text = `~${inner()}~`;
      break;
    case "CODE":
      text = insidePre ? inner() : `\`${inner()}\``;
      break;
    case "PRE":
      text = `\`\`\`\n${inner()}\n\`\`\``;
      break;
    case "BLOCKQUOTE":
      text = `> ${inner()}`;
      break;
    case "LI": {
      const parent = element.parentElement;
      const prefix = parent?.tagName === "OL" ? `${Array.prototype.indexOf.call(parent.children, element) + 1}. ` : "- ";
      text = `${prefix}${inner()}`;
      break;
    }
    case "BR":
      text = "\n";
      break;
    case "A": {
      const label = inner();
      const href = element.getAttribute("href");
      text = !href ? label : label === "" || label === href ? href : `[${label}](${href})`;
      break;
    }
    default:
      text = inner();
  }
  return BLOCKS.has(tag) ? endLine(text) : text;
}

/** The children's text; a list, quote or code block after inline text starts a new line. */
function children(parent: Node, form: MentionForm, insidePre: boolean): string {
  let text = "";
  for (const child of Array.from(parent.childNodes)) {
    const isOwnLine = child.nodeType === Node.ELEMENT_NODE && OWN_LINE.has((child as Element).tagName);
    if (isOwnLine && !insidePre) text = endLine(text);
    text += write(child, form, insidePre);
  }
  return text;
}

/** The editor's content as message text in the chat's markdown dialect. */
export function editorToText(editor: Element, form: MentionForm = "plain"): string {
  const hasText = (editor.textContent ?? "").replace(/\u200B/g, "").trim() !== "";
  if (!hasText && !editor.querySelector(MEANINGFUL)) return "";
  const text = children(editor, form, false);
  return text.replace(/\u200B/g, "").replace(/\n+$/, "");
}
