import { Loader2, Search } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { i18n } from "../../core/translations";
import { Dialog, DialogContent, DialogHeader, DialogTitle } from "../../core/ui/dialog";
import { Input } from "../../core/ui/form-controls";
import { fetchGifPage, type GifPage, type GifResult } from "./gif-api";

/** A pause in typing this long sends the query. */
export const GIF_DEBOUNCE_MS = 350;

export interface GifPickerProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onSelect: (gif: GifResult) => void;
  /** Fetches a page; the outside search unless a test gives another. */
  load?: (query: string, next?: string) => Promise<GifPage>;
}

const t = (key: string, fallback: string) => i18n.t(`chat_page.gif.${key}`, fallback);

/** "Selecionar GIF": trending until a query is typed, pages added while scrolling; only the latest request's answer is shown. */
export function GifPicker({ open, onOpenChange, onSelect, load = fetchGifPage }: GifPickerProps) {
  const [query, setQuery] = useState("");
  const [results, setResults] = useState<GifResult[]>([]);
  const [next, setNext] = useState<string | undefined>();
  // An opening starts by loading what is trending.
  const [loading, setLoading] = useState(true);
  const [loadingMore, setLoadingMore] = useState(false);
  const [error, setError] = useState("");
  const requests = useRef(0);
  const area = useRef<HTMLDivElement>(null);
  const marker = useRef<HTMLDivElement>(null);

  const run = useCallback(async (firstPage: boolean, token?: string) => {
    const ticket = ++requests.current;
    try {
      const page = await load(query, token);
      if (ticket !== requests.current) return;
      setResults((current) => (firstPage ? page.results : [...current, ...page.results]));
      setNext(page.next);
      setError("");
      if (firstPage) area.current?.scrollTo({ top: 0 });
    } catch (failure) {
      if (ticket !== requests.current) return;
      setError((failure instanceof Error && failure.message) || t("error", "Erro ao carregar GIFs"));
    } finally {
      if (ticket === requests.current) {
        setLoading(false);
        setLoadingMore(false);
      }
    }
  }, [load, query]);

  useEffect(() => {
    if (!open) return;
    const timer = setTimeout(() => void run(true), GIF_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [open, run]);

  // More results as the marker after the grid comes within 200 pixels.
  useEffect(() => {
    const root = area.current;
    const target = marker.current;
    if (!open || !root || !target || !next || loading || loadingMore) return;
    const observer = new IntersectionObserver(
      (seen) => {
        if (!seen.some((entry) => entry.isIntersecting)) return;
        observer.disconnect();
        setLoadingMore(true);
        void run(false, next);
      },
      { root, rootMargin: "200px" },
    );
    observer.observe(target);
    return () => observer.disconnect();
  }, [open, next, loading, loadingMore, results.length, run]);

  const change = (nextOpen: boolean) => {
    if (!nextOpen) {
      requests.current += 1;
      setQuery("");
      setResults([]);
      setNext(undefined);
      setError("");
    }
    onOpenChange(nextOpen);
  };

  return (
    <Dialog open={open} onOpenChange={change}>
      <DialogContent data-slot="gif-picker" className="flex max-h-[80dvh] flex-col gap-3 sm:max-w-xl">
        <DialogHeader>
          <DialogTitle>{t("title", "Selecionar GIF")}</DialogTitle>
        </DialogHeader>
        <div className="relative">
          <Search className="absolute top-1/2 left-3 size-4 -translate-y-1/2 text-muted-foreground" aria-hidden="true" />
          <Input autoFocus value={query} onChange={(event) => {
              setQuery(event.target.value);
              setLoading(true);
            }} placeholder={t("search", "Buscar GIFs...")} className="pl-9" />
        </div>
        {error ? (
          <p role="alert" className="text-sm text-destructive">
            {error}
          </p>
        ) : null}
        <div ref={area} data-slot="gif-results" aria-busy={loading} className="min-h-48 flex-1 overflow-y-auto">
          {loading && results.length === 0 ? (
            <div className="flex h-48 items-center justify-center">
              <Loader2 className="size-6 animate-spin text-muted-foreground" aria-hidden="true" />
            </div>
          ) : !loading && results.length === 0 && !error ? (
            <p className="py-10 text-center text-sm text-muted-foreground">{t("empty", "Nenhum GIF encontrado.")}</p>
          ) : (
            <ul className="grid grid-cols-3 gap-2 sm:grid-cols-4">
              {results.map((gif) => (
                <li key={gif.id}>
                  <button type="button" data-slot="gif-result" title={gif.description} onClick={() => onSelect(gif)} className="block w-full overflow-hidden rounded-md bg-muted">
                    <img src={gif.preview || gif.src} alt={gif.description} loading="lazy" className="aspect-square w-full object-cover" />
                  </button>
                </li>
              ))}
            </ul>
          )}
          <div ref={marker} className="h-1" />
          {loadingMore ? <Loader2 className="mx-auto my-2 size-5 animate-spin text-muted-foreground" aria-hidden="true" /> : null}
        </div>
        <p className="text-center text-[10px] font-semibold tracking-wide text-muted-foreground">Powered by KLIPY</p>
      </DialogContent>
    </Dialog>
  );
}
