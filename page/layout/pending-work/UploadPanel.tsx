// The sidebar's panel of uploads in progress: at most four rows, the rest
// counted in a link to the uploads page.
import { Link } from "react-router";
import { RotateCw, TriangleAlert, X } from "lucide-react";
import { cn } from "../../core/ui";
import { formatUploadSize } from "../../outbox";
import { PauseResumeButton, TaskButton, TaskProgressBar } from "./UploadControlsButtons";
import { STATUS_LABELS, isCompletable, isFailed, offersRetry, panelOrder, percentOf, type ShownUploadTask, type UploadControls } from "./upload-tasks";

export const PANEL_ROWS = 4;

function statusLine(task: ShownUploadTask): { text: string; title?: string } {
  const percent = percentOf(task);
  if (task.status === "pausing") return { text: "Pausando…" };
  if (task.status === "paused") return { text: `Pausado · ${percent}%` };
  if (task.restarted) return { text: `Reenviando · ${percent}%`, title: "O envio recomeçou do início" };
  return { text: `${percent}%` };
}

export function UploadPanelRow({ task, controls }: { task: ShownUploadTask; controls: UploadControls }) {
  const name = task.fileName;
  const failed = isFailed(task);
  const completable = isCompletable(task);
  const held = task.status === "paused" || task.status === "pausing";
  const showsBar = task.status === "uploading" || held;
  const line = statusLine(task);
  return (
    <li data-slot="upload-panel-row" data-status={task.status} className="flex flex-col gap-1 rounded-md px-2 py-1.5">
      <div className="flex items-center gap-1">
        {failed && <TriangleAlert className="size-3.5 shrink-0 text-amber-500" aria-hidden="true" />}
        <span className="min-w-0 flex-1 truncate text-xs font-medium" title={name}>
          {name}
        </span>
        {offersRetry(task) && (
          <TaskButton label={`Enviar ${name} novamente`} tooltip={completable ? "Continuar de onde parou" : "Enviar novamente (recomeça do início)"} onClick={() => controls.retry(task.id)}>
            <RotateCw className="size-3.5" aria-hidden="true" />
          </TaskButton>
        )}
        <PauseResumeButton task={task} controls={controls} iconClassName="size-3.5" />
        {task.status === "uploading" || task.status === "queued" || task.status === "paused" ? (
          <TaskButton label={`Cancelar envio de ${name}`} tooltip="Cancelar" onClick={() => controls.cancel(task.id)}>
            <X className="size-3.5" aria-hidden="true" />
          </TaskButton>
        ) : (
          <TaskButton label={`Remover ${name} da lista`} tooltip="Remover da lista" disabled={task.status === "finalizing"} onClick={() => controls.dismiss(task.id)}>
            <X className="size-3.5" aria-hidden="true" />
          </TaskButton>
        )}
      </div>
      {task.status === "finalizing" ? (
        <>
          <TaskProgressBar percent={100} held={false} indeterminate />
          <span className="text-[11px] text-muted-foreground">Finalizando…</span>
        </>
      ) : showsBar ? (
        <>
          <TaskProgressBar percent={percentOf(task)} held={held} />
          <span className="text-[11px] text-muted-foreground" title={line.title}>
            {line.text}
          </span>
        </>
      ) : (
        <span className={cn("text-[11px]", failed ? "text-amber-600 dark:text-amber-400" : "text-muted-foreground")}>
          {task.error || `${STATUS_LABELS[task.status]} · ${formatUploadSize(task.size)}`}
        </span>
      )}
    </li>
  );
}

const moreText = (hidden: number) => `+${hidden} ${hidden === 1 ? "outro envio" : "outros envios"}`;

/** The panel over the active tasks; nothing when none is active. */
export function UploadPanel({ tasks, controls, companyUuid }: { tasks: readonly ShownUploadTask[]; controls: UploadControls; companyUuid: string | null }) {
  if (tasks.length === 0) return null;
  const ordered = panelOrder(tasks);
  const shown = ordered.slice(0, PANEL_ROWS);
  const hidden = ordered.length - shown.length;
  const page = companyUuid ? `/c/${companyUuid}/uploads` : null;
  return (
    <section data-slot="upload-panel" aria-label={`Enviando (${tasks.length})`} className="mx-2 flex flex-col gap-1 rounded-lg border bg-background/60 p-1.5">
      <header className="flex items-center justify-between px-2 pt-0.5 text-xs font-semibold">
        <span>{`Enviando (${tasks.length})`}</span>
        {page && (
          <Link to={page} className="font-normal text-primary hover:underline">
            Ver todos
          </Link>
        )}
      </header>
      <ul className="flex flex-col">
        {shown.map((task) => (
          <UploadPanelRow key={task.id} task={task} controls={controls} />
        ))}
      </ul>
      {hidden > 0 &&
        (page ? (
          <Link to={page} data-slot="upload-panel-more" className="px-2 pb-0.5 text-xs text-primary hover:underline">
            {moreText(hidden)}
          </Link>
        ) : (
          <span data-slot="upload-panel-more" className="px-2 pb-0.5 text-xs text-muted-foreground">
            {moreText(hidden)}
          </span>
        ))}
    </section>
  );
}
