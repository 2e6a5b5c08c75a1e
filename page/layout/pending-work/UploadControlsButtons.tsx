// The round buttons of one queued upload, shared by the sidebar rows and the
// uploads page rows; each place decides which it offers.
import { Pause, Play } from "lucide-react";
import type { ReactNode } from "react";
import { Tooltip, TooltipContent, TooltipTrigger, cn } from "../../core/ui";
import { isCompletable, offersPauseResume, type ShownUploadTask, type UploadControls } from "./upload-tasks";

export function TaskButton({ label, tooltip, disabled, onClick, children, className }: { label: string; tooltip: string; disabled?: boolean; onClick: () => void; children: ReactNode; className?: string }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <button
          type="button"
          aria-label={label}
          disabled={disabled}
          onClick={onClick}
          className={cn("flex size-6 shrink-0 items-center justify-center rounded-full text-muted-foreground transition hover:bg-accent hover:text-foreground disabled:pointer-events-none disabled:opacity-50", className)}
        >
          {children}
        </button>
      </TooltipTrigger>
      <TooltipContent>{tooltip}</TooltipContent>
    </Tooltip>
  );
}

/** A progress bar; grey while the upload is held, at least `minimum` percent wide so a start shows. */
export function TaskProgressBar({ percent, held, minimum = 0, indeterminate = false }: { percent: number; held: boolean; minimum?: number; indeterminate?: boolean }) {
  return (
    <div className="h-1 w-full overflow-hidden rounded-full bg-muted" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={indeterminate ? undefined : percent}>
      {indeterminate ? (
        <div className="h-full w-1/3 animate-pulse rounded-full bg-primary" />
      ) : (
        <div className={cn("h-full rounded-full transition-[width]", held ? "bg-muted-foreground/40" : "bg-primary")} style={{ width: `${Math.max(minimum, percent)}%` }} />
      )}
    </div>
  );
}

/** Pause, or resume once paused; nothing for an upload that cannot be held. */
export function PauseResumeButton({ task, controls, iconClassName }: { task: ShownUploadTask; controls: UploadControls; iconClassName: string }) {
  if (!offersPauseResume(task)) return null;
  const name = task.fileName;
  if (task.status === "paused") {
    return (
      <TaskButton label={`Retomar envio de ${name}`} tooltip={isCompletable(task) ? "Retomar de onde parou" : "Retomar (recomeça do início)"} onClick={() => controls.resume(task.id)}>
        <Play className={iconClassName} aria-hidden="true" />
      </TaskButton>
    );
  }
  return (
    <TaskButton
      label={`Pausar envio de ${name}`}
      tooltip={task.status === "pausing" ? "Terminando as partes em andamento…" : "Pausar"}
      disabled={task.status === "pausing"}
      onClick={() => controls.pause(task.id)}
    >
      <Pause className={iconClassName} aria-hidden="true" />
    </TaskButton>
  );
}
