import { Download } from "lucide-react";
import { Badge, Button, Skeleton } from "../../core/ui";
import { shownDate } from "../shared/format";
import { openDownload } from "./open-link";
import { PlatformIcon } from "./PlatformIcon";
import type { LatestEntry } from "./release-records";

/** The newest published version of one build. */
export function LatestReleaseCard({ target, label, entry, loading, language }: { target: string; label: string; entry: LatestEntry | undefined; loading: boolean; language: string }) {
  return (
    <div data-slot="latest-release-card" data-target={target} className="flex flex-col gap-3 rounded-xl border bg-card p-4">
      <div className="flex items-center justify-between gap-2">
        <span className="flex items-center gap-2 text-sm font-medium">
          <PlatformIcon target={target} />
          {label}
        </span>
        {entry?.is_critical && <Badge variant="destructive">Crítica</Badge>}
      </div>
      {loading ? (
        <div className="flex flex-col gap-2">
          <Skeleton className="h-7 w-24" />
          <Skeleton className="h-4 w-32" />
        </div>
      ) : entry ? (
        <div className="flex items-end justify-between gap-2">
          <div className="flex flex-col gap-1">
            <span data-slot="latest-version" className="font-mono text-2xl font-semibold tabular-nums">
              {entry.version}
            </span>
            <span className="flex items-center gap-2 text-xs text-muted-foreground">
              {shownDate(entry.published_at, language)}
              <Badge variant="secondary" className="gap-1">
                <Download className="size-3" aria-hidden="true" />
                {entry.downloads_count}
              </Badge>
            </span>
          </div>
          <Button size="icon-sm" variant="outline" aria-label="Baixar" title="Baixar" onClick={() => openDownload(entry.download_url)}>
            <Download aria-hidden="true" />
          </Button>
        </div>
      ) : (
        <p className="text-sm text-muted-foreground italic">Sem versão publicada</p>
      )}
    </div>
  );
}
