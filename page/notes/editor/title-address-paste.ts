import type { PlateEditor } from "platejs/react";
import { ensureHttps, extractUrl, extractUrlFromHtml, fetchLinkPreview, insertPreviewAtTop } from "../../editor";

/** The web address a paste into the title is, from its plain text or else its HTML. */
export function pastedAddress(data: Pick<DataTransfer, "getData">): string | undefined {
  const address = extractUrl(data.getData("text/plain")) ?? extractUrlFromHtml(data.getData("text/html"));
  return address && ensureHttps(address);
}

/**
 * An address pasted into the title: one preview of it at the top of the body
 * (none when it already has one), the address as the title, then the page's
 * own title once the service tells it. A title changed meanwhile is kept.
 */
export async function titleFromAddress(address: string, editor: PlateEditor | null, setTitle: (title: string) => void, currentTitle: () => string) {
  if (editor) insertPreviewAtTop(editor, address);
  setTitle(address);
  try {
    const pageTitle = (await fetchLinkPreview(address)).title?.trim();
    if (pageTitle && currentTitle() === address) setTitle(pageTitle);
  } catch {
    // the address stays as the title
  }
}
