// A background upload of this card, shown among its attachments with its
// progress and controls until it is attached.
import { Loader2, Pause, Play, RotateCw, TriangleAlert, X } from "lucide-react";
import { FileTypeIcon, extensionOfName, fileTypeTextClass } from "../../core/files";
import { cn } from "../../core/ui";
import { isCompletable, isFailed, percentOf, type ShownUploadTask, type UploadControls } from "../../layout";
import { extensionLabel } from "../previews/previewable";

function statusText(task: ShownUploadTask): string {
  const percent = percentOf(task);
  if (isFailed(task)) return task.error || "Falhou";
  if (task.status === "queued") return "Na fila…";
  if (task.status === "pausing") return "Pausando…";
  if (task.status === "paused") return `Pausado · ${percent}%`;
  if (task.status === "finalizing") return "Finalizando…";
  if (task.restarted) return `Reenviando… ${percent}%`;
  return `Enviando… ${percent}%`;
}

export function UploadTaskTile({ task, controls }: { task: ShownUploadTask; controls: UploadControls }) {
  const extension = extensionOfName(task.fileName);
  const failed = isFailed(task);
  const completable = isCompletable(task);
  const percent = percentOf(task);
  const round = "flex size-10 items-center justify-center rounded-full bg-black/60 text-white hover:bg-black/80 disabled:opacity-60";
  return (
    <div className="flex min-w-0 flex-col gap-1" data-slot="upload-task-tile" data-status={task.status}>
      <div className="group/task relative flex aspect-square w-full flex-col items-center justify-center gap-1 overflow-hidden rounded-lg border bg-muted/30">
        <FileTypeIcon extension={extension} className="size-10" />
        <span className={cn("text-[10px] font-semibold uppercase", fileTypeTextClass(extension))}>{extensionLabel(extension)}</span>
        {failed ? (
          <div className="absolute inset-0 flex flex-col items-center justify-center gap-2 bg-black/60 p-2 text-white">
            <TriangleAlert className="size-6 text-amber-400" aria-hidden="true" />
            {task.resumable ? (
              <button type="button" onClick={() => controls.retry(task.id)} className="flex items-center gap-1 rounded-full bg-white/15 px-3 py-1 text-xs hover:bg-white/25">
                <RotateCw className="size-3.5" aria-hidden="true" />
                Tentar de novo
              </button>
            ) : (
              <button type="button" onClick={() => controls.dismiss(task.id)} className="rounded-full bg-white/15 px-3 py-1 text-xs hover:bg-white/25">
                Dispensar
              </button>
            )}
          </div>
        ) : (
          <>
            <span className="absolute inset-0 flex items-center justify-center">
              {task.status === "paused" ? (
                <button type="button" aria-label={completable ? "Retomar de onde parou" : "Retomar (recomeça do início)"} title={completable ? "Retomar de onde parou" : "Retomar (recomeça do início)"} onClick={() => controls.resume(task.id)} className={round}>
                  <Play className="size-5 fill-current" aria-hidden="true" />
                </button>
              ) : task.status === "pausing" ? (
                <button type="button" disabled aria-label="Terminando as partes em andamento…" title="Terminando as partes em andamento…" className={round}>
                  <Loader2 className="size-5 animate-spin" aria-hidden="true" />
                </button>
              ) : task.status === "uploading" && completable ? (
                <button type="button" aria-label="Pausar" title="Pausar" onClick={() => controls.pause(task.id)} className={cn(round, "group/pause")}>
                  <Loader2 className="size-5 animate-spin group-hover/pause:hidden" aria-hidden="true" />
                  <Pause className="hidden size-5 fill-current group-hover/pause:block" aria-hidden="true" />
                </button>
              ) : (
                <span className={round} aria-hidden="true">
                  <Loader2 className="size-5 animate-spin" />
                </span>
              )}
            </span>
            <span className="absolute inset-x-0 bottom-0 h-1 bg-black/20" role="progressbar" aria-valuenow={task.status === "finalizing" ? undefined : percent} aria-valuemin={0} aria-valuemax={100}>
              {task.status === "finalizing" ? (
                <span className="block h-full w-1/3 animate-pulse bg-primary" />
              ) : (
                <span className={cn("block h-full transition-[width]", task.status === "paused" || task.status === "pausing" ? "bg-muted-foreground/50" : "bg-primary")} style={{ width: `${Math.max(4, percent)}%` }} />
              )}
            </span>
          </>
        )}
        {task.status !== "finalizing" && (
          <button
            type="button"
            aria-label={failed ? "Remover da lista" : "Cancelar envio"}
            title={failed ? "Remover da lista" : "Cancelar envio"}
            onClick={() => (failed ? controls.dismiss(task.id) : controls.cancel(task.id))}
            className="absolute top-1 right-1 flex size-6 items-center justify-center rounded-full bg-black/60 text-white hover:bg-black/80"
          >
            <X className="size-3.5" aria-hidden="true" />
          </button>
        )}
      </div>
      <p className="truncate text-xs font-medium" title={task.fileName}>
        {task.fileName}
      </p>
      <p className={cn("text-[11px]", failed ? "text-amber-600 dark:text-amber-400" : "text-muted-foreground")}>{statusText(task)}</p>
    </div>
  );
}
