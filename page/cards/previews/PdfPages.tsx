// A PDF's pages drawn by pdf.js, each when it comes near the visible area:
// the same rendering in the desktop window and in any browser, whether or
// not the web view has a PDF viewer of its own.
import { useEffect, useRef, useState, type ReactNode } from "react";
import { Loader2 } from "lucide-react";
import type { PdfDocumentLike } from "./pdf-thumbnail";
import { useNearView } from "../../core/hooks";

const PAGE_WIDTH = 900;

function PdfPage({ document, number }: { document: PdfDocumentLike; number: number }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const near = useNearView(canvas, true);
  const [ratio, setRatio] = useState(1.3);
  useEffect(() => {
    if (!near || !canvas.current) return;
    let live = true;
    let release: (() => void) | undefined;
    void (async () => {
      const page = await document.getPage(number);
      release = () => page.cleanup();
      if (!live || !canvas.current) return;
      const natural = page.getViewport({ scale: 1 });
      const viewport = page.getViewport({ scale: (PAGE_WIDTH * Math.min(2, window.devicePixelRatio || 1)) / natural.width });
      const element = canvas.current;
      element.width = Math.ceil(viewport.width);
      element.height = Math.ceil(viewport.height);
      setRatio(viewport.height / viewport.width);
      const context = element.getContext("2d");
      if (!context) return;
      await page.render({ canvas: null as never, canvasContext: context as never, viewport: viewport as never, background: "#ffffff" }).promise;
    })().catch(() => undefined);
    return () => {
      live = false;
      release?.();
    };
  }, [near, document, number]);
  return <canvas ref={canvas} data-slot="pdf-page" data-page={number} className="w-full bg-white shadow" style={{ aspectRatio: `1 / ${ratio}` }} />;
}

/** The document's pages one under the other; `fallback` when it cannot be read. */
export function PdfPages({ url, fallback }: { url: string; fallback: ReactNode }) {
  const [state, setState] = useState<{ url: string; document: PdfDocumentLike | null } | null>(null);
  useEffect(() => {
    let live = true;
    let opened: PdfDocumentLike | null = null;
    import("./pdf-loader")
      .then(({ openPdfDocument }) => openPdfDocument(url))
      .then(
        (document) => {
          opened = document;
          if (live) setState({ url, document });
          else void document.destroy();
        },
        () => live && setState({ url, document: null }),
      );
    return () => {
      live = false;
      void opened?.destroy();
    };
  }, [url]);
  if (!state || state.url !== url)
    return (
      <div className="m-auto" role="status">
        <Loader2 className="size-8 animate-spin text-white" aria-hidden="true" />
      </div>
    );
  if (!state.document) return <>{fallback}</>;
  const pages = Array.from({ length: state.document.numPages }, (_, i) => i + 1);
  return (
    <div data-slot="pdf-pages" className="mx-auto flex size-full max-w-[900px] flex-col gap-4 overflow-auto">
      {pages.map((number) => (
        <PdfPage key={number} document={state.document!} number={number} />
      ))}
    </div>
  );
}
