import { Button } from "../../core/ui";

export interface PagerProps {
  /** the count and its word, "12 clientes" */
  count: string;
  fetching: boolean;
  page: number;
  pages: number;
  canGoBack: boolean;
  canGoOn: boolean;
  onBack(): void;
  onOn(): void;
}

/** The count under a list and its "Anterior" / "Próxima" pair; both wait while a fetch runs. */
export function Pager({ count, fetching, page, pages, canGoBack, canGoOn, onBack, onOn }: PagerProps) {
  return (
    <div data-slot="admin-pager" className="flex flex-wrap items-center justify-between gap-2 text-sm text-muted-foreground">
      <span data-slot="admin-pager-count">
        {count}
        {fetching && " · atualizando…"}
      </span>
      <div className="flex items-center gap-2">
        <Button variant="outline" size="sm" disabled={!canGoBack || fetching} onClick={onBack}>
          Anterior
        </Button>
        <span data-slot="admin-pager-page">
          Página {page} de {pages}
        </span>
        <Button variant="outline" size="sm" disabled={!canGoOn || fetching} onClick={onOn}>
          Próxima
        </Button>
      </div>
    </div>
  );
}
