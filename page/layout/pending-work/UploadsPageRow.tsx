import { CircleCheck, Loader2, RotateCw, TriangleAlert, X } from "lucide-react";
import { FileTypeIcon, extensionOfName } from "../../core/files";
import { cn } from "../../core/ui";
import { formatUploadSize } from "../../outbox";
import { PauseResumeButton, TaskButton, TaskProgressBar } from "./UploadControlsButtons";
import { STATUS_LABELS, isCompletable, isFailed, offersRetry, percentOf, type ShownUploadTask, type UploadControls } from "./upload-tasks";

function statusLine(task: ShownUploadTask): string {
  if (task.error) return task.error;
  const size = formatUploadSize(task.size);
  if (task.status === "done") return `Concluído · ${size}`;
  if (task.status === "finalizing") return "Finalizando — o servidor ainda está gravando";
  if (task.status === "pausing") return "Terminando as partes em andamento…";
  return `${STATUS_LABELS[task.status]} · ${size}`;
}

const MOVING = new Set(["uploading", "queued", "paused", "pausing"]);

/** One upload on the uploads page, with its progress and controls. */
export function UploadsPageRow({ task, controls }: { task: ShownUploadTask; controls: UploadControls }) {
  const name = task.fileName;
  const failed = isFailed(task);
  const completable = isCompletable(task);
  const held = task.status === "paused" || task.status === "pausing";
  const percent = percentOf(task);
  const sent = Math.round((task.size * task.progress) / 100);
  return (
    <li data-slot="uploads-page-row" data-status={task.status} className="flex items-center gap-3 rounded-lg border bg-background p-3">
      <span className="flex size-9 shrink-0 items-center justify-center rounded-md bg-muted/50">
        {task.status === "done" ? (
          <CircleCheck className="size-5 text-emerald-500" aria-hidden="true" />
        ) : failed ? (
          <TriangleAlert className="size-5 text-amber-500" aria-hidden="true" />
        ) : (
          <FileTypeIcon extension={extensionOfName(name)} className="size-5" />
        )}
      </span>
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <span className="truncate text-sm font-medium" title={name}>
          {name}
        </span>
        {MOVING.has(task.status) && (
          <div className="flex items-center gap-2">
            <TaskProgressBar percent={percent} held={held} minimum={2} />
            <span className="shrink-0 text-xs text-muted-foreground tabular-nums">{`${formatUploadSize(sent)} de ${formatUploadSize(task.size)}`}</span>
          </div>
        )}
        <span className={cn("text-xs", failed ? "text-amber-600 dark:text-amber-400" : "text-muted-foreground")}>{statusLine(task)}</span>
      </div>
      <div className="flex shrink-0 items-center gap-1">
        {task.status === "finalizing" && <Loader2 className="size-4 animate-spin text-muted-foreground" aria-label="Finalizando" />}
        {offersRetry(task) && (
          <TaskButton label={`Enviar ${name} novamente`} tooltip={completable ? "Continuar de onde parou" : "Enviar novamente"} onClick={() => controls.retry(task.id)}>
            <RotateCw className="size-4" aria-hidden="true" />
          </TaskButton>
        )}
        <PauseResumeButton task={task} controls={controls} iconClassName="size-4" />
        {task.status !== "finalizing" &&
          (MOVING.has(task.status) ? (
            <TaskButton label={`Cancelar envio de ${name}`} tooltip="Cancelar" onClick={() => controls.cancel(task.id)}>
              <X className="size-4" aria-hidden="true" />
            </TaskButton>
          ) : (
            <TaskButton label={`Remover ${name} da lista`} tooltip="Remover da lista" onClick={() => controls.dismiss(task.id)}>
              <X className="size-4" aria-hidden="true" />
            </TaskButton>
          ))}
      </div>
    </li>
  );
}
