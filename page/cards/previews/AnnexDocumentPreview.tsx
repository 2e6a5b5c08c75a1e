// A document shown over the whole window: a PDF's pages, an HTML file as code
// or rendered in an isolated frame, any other text file as wrapped
// monospaced text.
import { useEffect, useState } from "react";
import { createPortal } from "react-dom";
import { Download, ExternalLink, Loader2, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { previewKind, type PreviewKind } from "../../core/files";
import { Button, cn } from "../../core/ui";
import { openExternal } from "../../desktop-bridge";
import { downloadAnnexWithToast } from "./annex-download";
import { PdfPages } from "./PdfPages";
import { safeMediaSrc, type PreviewableFile } from "./previewable";

export interface AnnexDocumentPreviewProps {
  annex: PreviewableFile | null | undefined;
  onClose: () => void;
}

type Body = { state: "loading" } | { state: "failed" } | { state: "text"; text: string };

async function fileText(url: string, signal: AbortSignal): Promise<string> {
  const answer = await fetch(url, { signal });
  if (!answer.ok) throw new Error(`HTTP ${answer.status}`);
  return answer.text();
}

/** The whole text of a text or HTML file; a newer file replaces the request and a stale answer is dropped. */
function useDocumentText(kind: PreviewKind, url: string | null, key: string): Body {
  const [body, setBody] = useState<{ key: string; body: Body } | null>(null);
  const wanted = kind !== "pdf" && url !== null;
  useEffect(() => {
    if (!wanted || !url) return;
    const abort = new AbortController();
    fileText(url, abort.signal).then(
      (text) => !abort.signal.aborted && setBody({ key, body: { state: "text", text } }),
      () => !abort.signal.aborted && setBody({ key, body: { state: "failed" } }),
    );
    return () => abort.abort();
  }, [wanted, url, key]);
  if (!url) return { state: "failed" };
  return body?.key === key ? body.body : { state: "loading" };
}

function DownloadButton({ annex, variant = "ghost" }: { annex: PreviewableFile; variant?: "ghost" | "default" }) {
  const { t } = useTranslation();
  const label = t("download_attachment", "Baixar anexo");
  return (
    <Button type="button" variant={variant} size="sm" aria-label={label} title={label} onClick={() => void downloadAnnexWithToast(annex)}>
      <Download className="size-4" aria-hidden="true" />
      <span className="hidden sm:inline">{label}</span>
    </Button>
  );
}

function ShownDocument({ annex, kind, onClose }: { annex: PreviewableFile; kind: PreviewKind; onClose: () => void }) {
  const { t } = useTranslation();
  const url = safeMediaSrc(annex.urls?.original);
  const key = `${annex.uuid ?? ""}|${url ?? ""}`;
  const body = useDocumentText(kind, url, key);
  const [mode, setMode] = useState<{ key: string; view: "code" | "preview" }>({ key, view: "code" });
  const view = mode.key === key ? mode.view : "code";

  useEffect(() => {
    // caught before any other handler, so an Escape closes the preview and nothing beneath it
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      event.stopImmediatePropagation();
      onClose();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [onClose]);

  return (
    <div
      role="dialog"
      aria-modal="true"
      aria-label={annex.name}
      data-slot="annex-document-preview"
      className="fixed inset-0 z-[100] flex flex-col bg-black/80 backdrop-blur-sm"
      onClick={(event) => event.target === event.currentTarget && onClose()}
    >
      <div className="flex items-center gap-2 bg-background/95 px-4 py-2 shadow" data-slot="annex-document-preview-bar">
        <span className="min-w-0 flex-1 truncate text-sm font-medium" title={annex.name}>
          {annex.name}
        </span>
        {kind === "html" && (
          <div role="radiogroup" className="flex rounded-md border p-0.5 text-xs">
            {(["preview", "code"] as const).map((option) => (
              <button
                key={option}
                type="button"
                role="radio"
                aria-checked={view === option}
                onClick={() => setMode({ key, view: option })}
                className={cn("rounded px-2 py-1", view === option ? "bg-accent font-medium text-foreground" : "text-muted-foreground")}
              >
                {option === "preview" ? t("preview", "Visualizar") : t("code", "Código")}
              </button>
            ))}
          </div>
        )}
        {kind === "html" && url && (
          <Button type="button" variant="ghost" size="sm" onClick={() => openExternal(url)}>
            <ExternalLink className="size-4" aria-hidden="true" />
            <span className="hidden sm:inline">{t("open_in_new_tab", "Abrir em nova aba")}</span>
          </Button>
        )}
        <DownloadButton annex={annex} />
        <Button type="button" variant="ghost" size="icon" aria-label={t("close_text", "Fechar")} title={t("close_text", "Fechar")} onClick={onClose}>
          <X className="size-4" aria-hidden="true" />
        </Button>
      </div>
      <div className="flex min-h-0 flex-1 p-4" onClick={(event) => event.target === event.currentTarget && onClose()}>
        {kind === "pdf" && url && (
          <PdfPages
            url={url}
            fallback={
              <div className="m-auto flex flex-col items-center gap-3 rounded-lg bg-background p-6 text-sm">
                <p>{annex.name}</p>
                <DownloadButton annex={annex} variant="default" />
              </div>
            }
          />
        )}
        {kind !== "pdf" && body.state === "loading" && (
          <div className="m-auto" role="status" aria-label={t("loading_text", "Carregando")}>
            <Loader2 className="size-8 animate-spin text-white" aria-hidden="true" />
          </div>
        )}
        {(kind === "pdf" ? !url : body.state === "failed") && (
          <div className="m-auto flex flex-col items-center gap-3 rounded-lg bg-background p-6 text-sm">
            <p>{t("something_went_wrong", "Algo deu errado. Tente novamente mais tarde.")}</p>
            <DownloadButton annex={annex} variant="default" />
          </div>
        )}
        {body.state === "text" && kind === "html" && view === "preview" && (
          // its own opaque origin: scripts run, but reach neither the page, its storage nor the top window
          <iframe
            title={annex.name}
            srcDoc={body.text}
            sandbox="allow-scripts allow-forms allow-modals"
            referrerPolicy="no-referrer"
            data-slot="annex-html-frame"
            className="mx-auto size-full max-w-5xl rounded-md bg-white"
          />
        )}
        {body.state === "text" && (kind !== "html" || view === "code") && (
          <pre data-slot="annex-text-body" className="mx-auto size-full max-w-5xl overflow-auto rounded-md bg-background p-4 font-mono text-xs break-words whitespace-pre-wrap">
            {body.text}
          </pre>
        )}
      </div>
    </div>
  );
}

/** The full preview of a document; nothing for a file the page cannot preview. */
export function AnnexDocumentPreview({ annex, onClose }: AnnexDocumentPreviewProps) {
  const kind = previewKind(annex?.extension);
  if (!annex || !kind) return null;
  return createPortal(<ShownDocument annex={annex} kind={kind} onClose={onClose} />, document.body);
}
