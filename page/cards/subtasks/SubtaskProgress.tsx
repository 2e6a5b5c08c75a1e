// Done against all: a 40 px bar and "done/total".
export function SubtaskProgress({ progress, total }: { progress: number; total: number }) {
  const done = Math.max(0, total - progress);
  const share = total > 0 && done > 0 ? Math.min(100, (done / total) * 100) : 0;
  return (
    <div data-slot="subtask-progress" className="flex items-center gap-2 text-xs text-muted-foreground">
      <div aria-hidden className="h-1.5 w-10 overflow-hidden rounded-full bg-muted">
        <div className="h-full rounded-full bg-emerald-500" style={{ width: `${share}%` }} />
      </div>
      <span>
        {done}/{total}
      </span>
    </div>
  );
}
