import { Button } from "../../core/ui";
import { releaseCount } from "./release-rules";
import { useReleasesFetching } from "./releases-api";

/** The count, " · atualizando…" while the list is fetched, and the pager, which waits for the fetch. */
export function ReleasesFooter({ count, page, pages, onPage }: { count: number; page: number; pages: number; onPage: (page: number) => void }) {
  const fetching = useReleasesFetching();
  return (
    <div data-slot="releases-footer" className="flex flex-wrap items-center justify-between gap-2 text-sm text-muted-foreground">
      <span>
        {releaseCount(count)}
        {fetching && " · atualizando…"}
      </span>
      <div className="flex items-center gap-2">
        <Button size="sm" variant="outline" disabled={page <= 1 || fetching} onClick={() => onPage(page - 1)}>
          Anterior
        </Button>
        <span>
          Página {page} de {pages}
        </span>
        <Button size="sm" variant="outline" disabled={page >= pages || fetching} onClick={() => onPage(page + 1)}>
          Próxima
        </Button>
      </div>
    </div>
  );
}
