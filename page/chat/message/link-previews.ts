// Link previews of message texts: one request per address for the page's
// life, shared by every message and draft showing it. Failures are kept too,
// so a dead address is not asked for again on each render, and the table
// forgets its oldest addresses past 500.
import { useSyncExternalStore } from "react";
import { fetchLinkPreview, type LinkPreviewData } from "../../editor";

const WEB_RUN = /https?:\/\/[^\s<>"]+/g;
const TRAILING = /[).,;!?]+$/;

/** The web addresses of a text, trailing punctuation dropped, once each in order. */
export function extractLinkUrls(text: string): string[] {
  const seen = new Set<string>();
  for (const match of text.matchAll(WEB_RUN)) {
    const url = match[0].replace(TRAILING, "");
    if (/^https?:\/\/./.test(url)) seen.add(url);
  }
  return [...seen];
}

export type PreviewState = { status: "loading" } | { status: "done"; preview: LinkPreviewData } | { status: "failed" };

export const MAX_PREVIEW_ADDRESSES = 500;
const LOADING: PreviewState = { status: "loading" };

export class PreviewTable {
  private settled = new Map<string, PreviewState>();
  private running = new Map<string, Promise<void>>();
  private listeners = new Set<() => void>();

  constructor(private readonly fetchPreview: (url: string) => Promise<LinkPreviewData> = fetchLinkPreview) {}

  get(url: string): PreviewState {
    return this.settled.get(url) ?? LOADING;
  }

  /** Starts the request unless one ran or runs for this address. */
  load(url: string): void {
    if (this.settled.has(url) || this.running.has(url)) return;
    const request = this.fetchPreview(url).then(
      (preview) => this.settle(url, { status: "done", preview }),
      () => this.settle(url, { status: "failed" }),
    );
    this.running.set(url, request);
  }

  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  private settle(url: string, state: PreviewState) {
    this.running.delete(url);
    this.settled.set(url, state);
    // Oldest first in insertion order: drop from the front.
    while (this.settled.size > MAX_PREVIEW_ADDRESSES) this.settled.delete(this.settled.keys().next().value!);
    for (const listener of this.listeners) listener();
  }
}

export const linkPreviews = new PreviewTable();

export function useLinkPreview(url: string, table: PreviewTable = linkPreviews): PreviewState {
  table.load(url);
  return useSyncExternalStore(table.subscribe, () => table.get(url));
}

/** The address's host without a leading "www.". */
export function hostOf(url: string): string {
  try {
    return new URL(url).hostname.replace(/^www\./, "");
  } catch {
    return url;
  }
}
