import { Globe, X } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { safeImageSrc } from "../../core/links";
import { cn } from "../../core/ui/cn";
import { extractLinkUrls, hostOf, useLinkPreview } from "./link-previews";

/** A picture that hides itself when it fails to load, reporting its shape once loaded. */
function PreviewImage({ src, className, onShape }: { src: string; className: string; onShape?: (wide: boolean) => void }) {
  const [failed, setFailed] = useState(false);
  if (failed) return null;
  return (
    <img
      src={src}
      alt=""
      loading="lazy"
      onError={() => setFailed(true)}
      onLoad={(event) => onShape?.(event.currentTarget.naturalWidth >= 1.3 * event.currentTarget.naturalHeight)}
      className={className}
    />
  );
}

function LinkPreviewCard({ url }: { url: string }) {
  const { t } = useTranslation();
  const state = useLinkPreview(url);
  const [wide, setWide] = useState(false);
  if (state.status === "failed") return null;
  const preview = state.status === "done" ? state.preview : undefined;
  const loading = state.status === "loading";
  const image = safeImageSrc(preview?.image);
  const favicon = safeImageSrc(preview?.favicon);
  const title = preview?.title || (loading ? t("chat_page.link_preview.loading", "Carregando preview…") : url);
  const showPicture = loading || !!image;
  return (
    <a
      href={url}
      target="_blank"
      rel="noopener noreferrer"
      data-slot="link-preview"
      data-url={url}
      className={cn("flex max-w-md overflow-hidden rounded-lg border bg-background text-sm hover:bg-muted/50", wide ? "flex-col" : "flex-row")}
    >
      {showPicture && (
        <div className={cn("shrink-0 bg-muted", wide ? "aspect-[1.91/1] w-full" : "size-24")}>
          {image && <PreviewImage src={image} onShape={setWide} className="h-full w-full object-cover" />}
        </div>
      )}
      <div className="flex min-w-0 flex-1 flex-col gap-0.5 p-2">
        <span className="flex items-center gap-1 text-xs text-muted-foreground">
          {favicon ? <PreviewImage src={favicon} className="size-3.5 rounded-sm" /> : <Globe className="size-3.5" aria-hidden="true" />}
          <span className="truncate">{preview?.siteName || hostOf(url)}</span>
        </span>
        <span className="line-clamp-1 font-medium">{title}</span>
        {preview?.description && <span className={cn("text-xs text-muted-foreground", wide ? "line-clamp-2" : "line-clamp-1")}>{preview.description}</span>}
      </div>
    </a>
  );
}

/** One preview card per web address of a message's text. */
export function LinkPreviewList({ text }: { text: string }) {
  const urls = extractLinkUrls(text);
  if (urls.length === 0) return null;
  return (
    <div data-slot="link-previews" className="mt-1 flex flex-col gap-2">
      {urls.map((url) => (
        <LinkPreviewCard key={url} url={url} />
      ))}
    </div>
  );
}

/** The composer's small form of a preview, with its remove button. */
export function LinkPreviewChip({ url, onRemove }: { url: string; onRemove: () => void }) {
  const { t } = useTranslation();
  const state = useLinkPreview(url);
  const preview = state.status === "done" ? state.preview : undefined;
  const image = safeImageSrc(preview?.image ?? preview?.favicon);
  const remove = t("chat_page.link_preview.remove", "Remover preview");
  return (
    <li data-slot="composer-link-preview" data-url={url} className="flex max-w-64 items-center gap-2 rounded-md border bg-muted/60 px-2 py-1 text-xs">
      {image ? <PreviewImage src={image} className="size-8 shrink-0 rounded object-cover" /> : <Globe className="size-8 shrink-0 p-1.5 text-muted-foreground" aria-hidden="true" />}
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate font-medium" title={url}>
          {preview?.title || (state.status === "loading" ? t("chat_page.link_preview.loading", "Carregando preview…") : hostOf(url))}
        </span>
        <span className="truncate text-muted-foreground">{preview?.siteName || hostOf(url)}</span>
      </span>
      <button type="button" aria-label={remove} title={remove} onClick={onRemove} className="rounded p-0.5 hover:bg-muted">
        <X className="size-3" aria-hidden="true" />
      </button>
    </li>
  );
}
