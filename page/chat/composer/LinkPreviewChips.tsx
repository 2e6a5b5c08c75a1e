import { useQuery } from "@tanstack/react-query";
import { Link2, X } from "lucide-react";
import { fetchLinkPreview } from "../../editor";
import { safeImageSrc } from "../../core/links";
import { i18n } from "../../core/translations";

const PREVIEW_STALE_MS = 10 * 60_000;

function PreviewChip({ url, onRemove }: { url: string; onRemove: () => void }) {
  const preview = useQuery({ queryKey: ["link-preview", url], queryFn: () => fetchLinkPreview(url), staleTime: PREVIEW_STALE_MS, retry: false });
  const icon = safeImageSrc(preview.data?.favicon ?? preview.data?.image);
  const title = preview.data?.title || preview.data?.siteName || url;
  const remove = i18n.t("chat_page.composer.remove_preview", "Remover preview");
  return (
    <li data-slot="composer-link-preview" data-url={url} className="bg-muted/60 flex max-w-64 items-center gap-2 rounded-md border px-2 py-1 text-xs">
      {icon ? <img src={icon} alt="" className="size-4 shrink-0 rounded-sm" /> : <Link2 className="size-4 shrink-0" aria-hidden="true" />}
      <span className="min-w-0 flex-1 truncate" title={url}>
        {title}
      </span>
      <button type="button" aria-label={remove} title={remove} onClick={onRemove} className="hover:bg-muted rounded p-0.5">
        <X className="size-3" aria-hidden="true" />
      </button>
    </li>
  );
}

/** A small preview of each address in the draft; removing one only hides it for this draft. */
export function LinkPreviewChips({ urls, onRemove }: { urls: readonly string[]; onRemove: (url: string) => void }) {
  if (urls.length === 0) return null;
  return (
    <ul data-slot="composer-link-previews" className="flex flex-wrap gap-2 px-3 pb-1">
      {urls.map((url) => (
        <PreviewChip key={url} url={url} onRemove={() => onRemove(url)} />
      ))}
    </ul>
  );
}
