import { Loader2, TriangleAlert } from "lucide-react";
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from "../../core/ui";
import type { ShownFailure } from "./use-outbox-failures";

interface FailureChoices {
  failure: ShownFailure;
  onRetry: () => void;
  onCancel: () => void;
}

/** The sidebar's card of the oldest refused change. */
export function OutboxFailureCard({ failure, resolved, total, canceling, onRetry, onCancel }: FailureChoices & { resolved: number; total: number; canceling: boolean }) {
  return (
    <div data-slot="outbox-failure-card" className="mx-2 flex flex-col gap-2 rounded-lg border border-amber-500/40 bg-amber-500/10 p-2 text-xs">
      <div className="flex items-center gap-1.5 font-medium text-amber-700 dark:text-amber-400">
        <TriangleAlert className="size-3.5 shrink-0" aria-hidden="true" />
        <span>{`${resolved}/${total} · Falhou`}</span>
      </div>
      <p className="line-clamp-2 text-foreground" title={failure.description}>
        {failure.description}
      </p>
      <div className="flex gap-1.5">
        {!failure.action.permanent && (
          <Button type="button" size="sm" className="h-7 flex-1 px-2 text-xs" onClick={onRetry}>
            Tentar novamente
          </Button>
        )}
        <Button type="button" size="sm" variant="outline" className="h-7 flex-1 px-2 text-xs" disabled={canceling} onClick={onCancel}>
          {canceling && <Loader2 className="size-3 animate-spin" aria-hidden="true" />}
          Cancelar
        </Button>
      </div>
    </div>
  );
}

/** The dialog raised when a change made without a connection is refused. */
export function OutboxFailureDialog({ failure, open, onOpenChange, onRetry, onCancel }: FailureChoices & { open: boolean; onOpenChange: (open: boolean) => void }) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent data-slot="outbox-failure-dialog" className="max-w-md">
        <DialogHeader>
          <DialogTitle className="flex items-center gap-2">
            <TriangleAlert className="size-5 shrink-0 text-amber-500" aria-hidden="true" />
            {failure.title}
          </DialogTitle>
          {failure.action.waitedForNetwork && (
            <Badge variant="outline" className="w-fit">
              Feito sem conexão
            </Badge>
          )}
          <DialogDescription>{failure.description}</DialogDescription>
        </DialogHeader>
        <DialogFooter>
          <Button type="button" variant="outline" onClick={onCancel}>
            Cancelar
          </Button>
          {!failure.action.permanent && (
            <Button type="button" onClick={onRetry}>
              Tentar novamente
            </Button>
          )}
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
