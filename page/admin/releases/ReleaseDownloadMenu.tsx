import { Download } from "lucide-react";
import { Badge, Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuLabel, DropdownMenuSeparator, DropdownMenuTrigger } from "../../core/ui";
import { openDownload } from "./open-link";
import { PlatformIcon } from "./PlatformIcon";
import { RELEASE_TARGETS, type Release } from "./release-records";
import { fileSize, sortAssets } from "./release-rules";

const menuLabel = (target: string) => RELEASE_TARGETS.find((t) => t.target === target)?.menuLabel ?? target;

/** A release's files, one entry per file. */
export function ReleaseDownloadMenu({ release }: { release: Release }) {
  if (release.assets.length === 0) return <span className="text-xs text-muted-foreground">Sem assets</span>;
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button size="sm" variant="outline">
          <Download aria-hidden="true" />
          Download
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" className="min-w-64">
        <DropdownMenuLabel>Versão {release.version}</DropdownMenuLabel>
        <DropdownMenuSeparator />
        {sortAssets(release.assets).map((asset) => (
          <DropdownMenuItem key={asset.id} data-slot="release-asset" onSelect={() => openDownload(asset.installer_url)}>
            <PlatformIcon target={asset.target} />
            <span className="flex flex-1 flex-col">
              <span className="flex items-center gap-2">
                {menuLabel(asset.target)}
                <Badge variant="secondary">{asset.kind}</Badge>
              </span>
              <span className="text-xs text-muted-foreground">{fileSize(asset.file_size)}</span>
            </span>
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
