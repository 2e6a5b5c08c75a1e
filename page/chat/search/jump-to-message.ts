const POLL_MS = 150;
const TRIES = Math.ceil(2_000 / POLL_MS);
const HIGHLIGHT_MS = 2_000;
const HIGHLIGHT = ["ring-2", "ring-primary", "bg-primary/10"];

/** The message element by its id; the id is matched as a value, never read as selector syntax. */
export const messageElement = (root: ParentNode, messageId: string) => root.querySelector<HTMLElement>(`[data-message-id="${CSS.escape(messageId)}"]`);

/**
 * After opening the hit's chat: looks for the message every 150 ms, at most
 * 14 times, then centres and highlights it for 2 seconds. Answers a cancel.
 */
export function jumpToMessage(messageId: string, root: ParentNode = document): () => void {
  let tries = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const look = () => {
    const element = messageElement(root, messageId);
    if (element) {
      element.scrollIntoView({ behavior: "smooth", block: "center" });
      element.classList.add(...HIGHLIGHT);
      timer = setTimeout(() => element.classList.remove(...HIGHLIGHT), HIGHLIGHT_MS);
      return;
    }
    tries += 1;
    if (tries < TRIES) timer = setTimeout(look, POLL_MS);
  };
  timer = setTimeout(look, POLL_MS);
  return () => clearTimeout(timer);
}
