import { KEYS, type TElement } from "platejs";
import { createPlatePlugin, useEditorRef, useReadOnly, type PlateEditor } from "platejs/react";
import { Globe, Loader2 } from "lucide-react";
import { useEffect, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { safeImageSrc, safeLinkHref } from "../../../core/links";
import { cn } from "../../../core/ui";
import { openExternal } from "../../../desktop-bridge";
import { fetchLinkPreview } from "../../link-preview";
import { LINK_PREVIEW_TYPE } from "./preview-planner";

interface ElementProps {
  attributes: Record<string, unknown>;
  element: TElement;
  children?: ReactNode;
}

const text = (value: unknown) => (typeof value === "string" && value !== "" ? value : undefined);

/** The site a preview names: its stated name, else the host without "www.", else the whole address. */
export function siteOf(url: string, siteName?: string): string {
  if (siteName) return siteName;
  try {
    return new URL(url).hostname.replace(/^www\./, "");
  } catch {
    return url;
  }
}

const needsFetch = (element: TElement) => typeof element.url === "string" && element.url !== "" && !text(element.image);

function findPreview(editor: PlateEditor, id: unknown) {
  return editor.api.node<TElement>({ at: [], match: (node) => (node as TElement).type === LINK_PREVIEW_TYPE && (node as TElement).id === id })?.[1];
}

/** Loads the preview once per address; the answer is written into the element unless it went meanwhile. */
function usePreviewLoad(element: TElement): "idle" | "loading" | "failed" {
  const editor = useEditorRef();
  const url = typeof element.url === "string" ? element.url : "";
  const [outcome, setOutcome] = useState<{ url: string; status: "idle" | "failed" } | null>(null);
  const shouldFetch = needsFetch(element);
  const status = outcome?.url === url ? outcome.status : shouldFetch ? "loading" : "idle";
  useEffect(() => {
    if (!shouldFetch) return;
    let current = true;
    fetchLinkPreview(url)
      .then((data) => {
        if (!current) return;
        const path = findPreview(editor, element.id);
        if (path) editor.tf.withoutSaving(() => editor.tf.setNodes({ title: data.title, description: data.description, image: data.image, siteName: data.siteName, favicon: data.favicon }, { at: path }));
        setOutcome({ url, status: "idle" });
      })
      .catch(() => current && setOutcome({ url, status: "failed" }));
    return () => {
      current = false;
    };
    // one fetch per address: the answer itself changes the element
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [url]);
  return status;
}

function Picture({ src, className, onShape }: { src: string; className: string; onShape?: (wide: boolean) => void }) {
  const [failed, setFailed] = useState(false);
  if (failed) return null;
  return <img src={src} alt="" onError={() => setFailed(true)} onLoad={(event) => onShape?.(event.currentTarget.naturalWidth / event.currentTarget.naturalHeight >= 1.3)} className={className} />;
}

/** Stops previews for an address for good: its links are marked, then the card goes. */
export function removePreview(editor: PlateEditor, element: TElement) {
  const url = element.url;
  editor.tf.withoutNormalizing(() => {
    for (const [, path] of Array.from(editor.api.nodes<TElement>({ at: [], match: (node) => (node as TElement).type === KEYS.link && (node as TElement).url === url }))) {
      editor.tf.setNodes({ noPreview: true }, { at: path });
    }
    const path = findPreview(editor, element.id);
    if (path) editor.tf.removeNodes({ at: path });
  });
}

export function LinkPreviewElement({ attributes, element, children }: ElementProps) {
  const editor = useEditorRef();
  const readOnly = useReadOnly();
  const { t } = useTranslation();
  const status = usePreviewLoad(element);
  const [wide, setWide] = useState(false);
  const url = typeof element.url === "string" ? element.url : "";
  const image = safeImageSrc(element.image);
  const favicon = safeImageSrc(element.favicon);
  const title = text(element.title);
  const description = text(element.description);
  const nothingYet = status === "loading" && !title && !description;
  const open = () => {
    const href = safeLinkHref(url);
    if (href) void openExternal(href);
  };
  return (
    <div {...attributes} data-slot="link-preview-block" data-url={url} className="my-2">
      <div contentEditable={false} className="flex flex-col items-start gap-1">
        <button
          type="button"
          data-slot="link-preview"
          onClick={open}
          className={cn("flex w-full max-w-md overflow-hidden rounded-lg border bg-background text-left text-sm hover:bg-muted/50", wide ? "flex-col" : "flex-row", status === "failed" && "opacity-60")}
        >
          {image && (
            <span className={cn("block shrink-0 bg-muted", wide ? "aspect-[1.91/1] w-full" : "size-24")}>
              <Picture src={image} onShape={setWide} className="h-full w-full object-cover" />
            </span>
          )}
          <span className="flex min-w-0 flex-1 flex-col gap-0.5 p-2">
            <span className="flex items-center gap-1 text-xs text-muted-foreground">
              {favicon ? <Picture src={favicon} className="size-3.5 rounded-sm" /> : <Globe className="size-3.5" aria-hidden="true" />}
              <span className="truncate">{siteOf(url, text(element.siteName))}</span>
            </span>
            {nothingYet ? (
              <span className="flex items-center gap-1 text-muted-foreground">
                <Loader2 className="size-3.5 animate-spin" aria-hidden="true" />
                {t("notes_link_preview_loading", "Carregando preview…")}
              </span>
            ) : (
              <span className="line-clamp-2 font-medium">{title ?? url}</span>
            )}
            {status === "failed" ? (
              <span className="text-xs text-muted-foreground">{t("notes_link_preview_error", "Não foi possível carregar a pré-visualização.")}</span>
            ) : (
              description && <span className={cn("text-xs text-muted-foreground", wide ? "line-clamp-2" : "line-clamp-1")}>{description}</span>
            )}
          </span>
        </button>
        {!readOnly && (
          <button type="button" data-slot="link-preview-remove" onClick={() => removePreview(editor, element)} className="text-xs text-muted-foreground hover:text-foreground">
            {t("notes_link_preview_remove", "Remover preview")}
          </button>
        )}
      </div>
      {children}
    </div>
  );
}

export const LinkPreviewPlugin = createPlatePlugin({
  key: LINK_PREVIEW_TYPE,
  node: { isElement: true, isVoid: true, component: LinkPreviewElement },
});
