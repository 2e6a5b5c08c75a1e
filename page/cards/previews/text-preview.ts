// The first characters of a text-like file for its tile, once per address.
import { UrlResults } from "./url-results";

export const TEXT_PREVIEW_CHARS = 800;

const excerpts = new UrlResults<string>();

/** The finished excerpt for an address: undefined while none has finished, null when it failed. */
export const finishedTextPreview = (url: string) => excerpts.peek(url);

/** The file's first characters, or null when it cannot be read. */
export function fetchTextPreview(url: string | null | undefined, maxChars = TEXT_PREVIEW_CHARS): Promise<string | null> {
  if (!url) return Promise.resolve(null);
  return excerpts.get(url, async () => {
    const answer = await fetch(url);
    if (!answer.ok) return null;
    return readFirstChars(answer, maxChars);
  });
}

/** Reads only as much of the body as the excerpt needs, then lets the rest go. */
async function readFirstChars(answer: Response, maxChars: number): Promise<string> {
  if (!answer.body) return (await answer.text()).slice(0, maxChars);
  const reader = answer.body.getReader();
  const decoder = new TextDecoder();
  let text = "";
  try {
    while (text.length < maxChars) {
      const { done, value } = await reader.read();
      if (done) break;
      text += decoder.decode(value, { stream: true });
    }
    text += decoder.decode();
  } finally {
    void reader.cancel().catch(() => undefined);
  }
  return text.slice(0, maxChars);
}
