import { Rocket, Zap, ZapOff } from "lucide-react";
import { Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui";
import type { Release, ReleaseConfirmation } from "./release-records";
import { ReleaseDownloadMenu } from "./ReleaseDownloadMenu";

export interface ReleaseActionsProps {
  release: Release;
  publishable: boolean;
  publishing: boolean;
  flagging: boolean;
  onAsk: (confirmation: ReleaseConfirmation) => void;
}

/** Download, publish (normal or critical) and the critical flag of one release. */
export function ReleaseActions({ release, publishable, publishing, flagging, onAsk }: ReleaseActionsProps) {
  return (
    <div className="flex flex-wrap items-center justify-end gap-2">
      <ReleaseDownloadMenu release={release} />
      {publishable && (
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button size="sm" disabled={publishing}>
              <Rocket aria-hidden="true" />
              Publicar
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            <DropdownMenuItem onSelect={() => onAsk({ release, kind: "publish", critical: false })}>
              <Rocket />
              Publicar
            </DropdownMenuItem>
            <DropdownMenuItem variant="destructive" onSelect={() => onAsk({ release, kind: "publish", critical: true })}>
              <Zap />
              Publicar como crítica
            </DropdownMenuItem>
          </DropdownMenuContent>
        </DropdownMenu>
      )}
      {release.status !== "draft" &&
        (release.is_critical ? (
          <Button size="sm" variant="outline" disabled={flagging} onClick={() => onAsk({ release, kind: "critical-toggle", critical: false })}>
            <ZapOff aria-hidden="true" />
            Remover crítica
          </Button>
        ) : (
          <Button
            size="sm"
            variant="outline"
            disabled={flagging}
            className="border-destructive/50 text-destructive hover:text-destructive"
            onClick={() => onAsk({ release, kind: "critical-toggle", critical: true })}
          >
            <Zap aria-hidden="true" />
            Marcar crítica
          </Button>
        ))}
    </div>
  );
}
