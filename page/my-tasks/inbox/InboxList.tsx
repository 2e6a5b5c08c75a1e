import { Loader2 } from "lucide-react";
import { useEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../core/ui";
import type { InboxRow } from "./inbox-rows";

const PLACEHOLDER_BARS = 8;

export interface InboxListProps {
  rows: InboxRow[];
  placeholder: boolean;
  hasNextPage: boolean;
  loadingNext: boolean;
  failed: boolean;
  onNext: () => void;
  onRetry: () => void;
  onOpen: (uuid: string, title: string) => void;
}

/** The inbox's rows as a read-only list; the marker at its end asks for the next page. */
export function InboxList({ rows, placeholder, hasNextPage, loadingNext, failed, onNext, onRetry, onOpen }: InboxListProps) {
  const { t } = useTranslation();
  const marker = useRef<HTMLDivElement>(null);
  const wanted = hasNextPage && !loadingNext && !failed && !placeholder;
  useEffect(() => {
    const element = marker.current;
    if (!element || !wanted || typeof IntersectionObserver === "undefined") return;
    const observer = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) onNext();
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [wanted, onNext]);

  if (placeholder) {
    return (
      <div data-slot="inbox-placeholder" className="flex flex-col gap-2 p-4">
        {Array.from({ length: PLACEHOLDER_BARS }, (_, index) => (
          <div key={index} className="h-9 animate-pulse rounded-md bg-muted" />
        ))}
      </div>
    );
  }
  if (rows.length === 0 && !failed) {
    return (
      <div data-slot="inbox-empty" className="flex flex-col items-center gap-1 p-10 text-center">
        <strong>{t("no_task", "Nenhuma tarefa")}</strong>
        <span className="text-sm text-muted-foreground">{t("inbox_empty", "Caixa de entrada vazia")}</span>
      </div>
    );
  }
  return (
    <div className="flex flex-col p-4">
      <ul data-slot="inbox-list" className="divide-y rounded-md border">
        {rows.map((row) => (
          <li key={row.id}>
            <button type="button" data-card-uuid={row.uuid} className="flex w-full items-center gap-3 px-3 py-2 text-left text-sm hover:bg-accent" onClick={() => onOpen(row.uuid, row.title)}>
              {row.envPhoto ? <span>{row.envPhoto}</span> : <span className="size-2 rounded-full" style={{ background: row.envColor || "#ccc" }} />}
              <span className="flex-1 truncate font-medium">{row.title}</span>
              {row.path && <span className="truncate text-xs text-muted-foreground">{row.path}</span>}
              {row.priority && <span className="text-xs">{row.priority}</span>}
              {row.due_date && <span className="text-xs text-muted-foreground">{row.due_date.slice(0, 10)}</span>}
            </button>
          </li>
        ))}
      </ul>
      {failed ? (
        <div role="alert" data-slot="inbox-retry" className="flex items-center justify-center gap-2 p-3 text-sm text-muted-foreground">
          {t("inbox_page_failed", "Não foi possível carregar mais tarefas.")}
          <Button type="button" size="sm" variant="outline" onClick={onRetry}>
            {t("try_again", "Tentar novamente")}
          </Button>
        </div>
      ) : (
        <div ref={marker} className="flex h-10 items-center justify-center">
          {loadingNext && <Loader2 className="size-4 animate-spin" aria-label={t("loading_text", "Carregando...")} />}
        </div>
      )}
    </div>
  );
}
