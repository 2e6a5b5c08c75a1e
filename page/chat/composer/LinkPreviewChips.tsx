import { LinkPreviewChip } from "../message/LinkPreviewList";

/** A small preview of each address in the draft; removing one only hides it for this draft. */
export function LinkPreviewChips({ urls, onRemove }: { urls: readonly string[]; onRemove: (url: string) => void }) {
  if (urls.length === 0) return null;
  return (
    <ul data-slot="composer-link-previews" className="flex flex-wrap gap-2 px-3 pb-1">
      {urls.map((url) => (
        <LinkPreviewChip key={url} url={url} onRemove={() => onRemove(url)} />
      ))}
    </ul>
  );
}
