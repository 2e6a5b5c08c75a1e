// The sidebar's pending work: uploads in progress and the oldest refused
// change. Both hide with the sidebar; the failure dialog stays mounted.
import { SidebarUploads } from "./SidebarUploads";
import { OutboxFailureCard, OutboxFailureDialog } from "./OutboxFailureCard";
import { useOutboxSummary } from "./outbox-summary";
import { useOutboxFailures } from "./use-outbox-failures";

export function SidebarPendingWork({ expanded }: { expanded: boolean }) {
  const summary = useOutboxSummary();
  const failures = useOutboxFailures(summary);
  const shown = failures.shown;
  return (
    <div data-slot="sidebar-pending-work" className="flex flex-col gap-2 py-2 empty:hidden">
      {expanded && <SidebarUploads />}
      {expanded && shown && (
        <OutboxFailureCard failure={shown} resolved={summary.resolved} total={summary.total} canceling={failures.canceling} onRetry={failures.retry} onCancel={failures.cancel} />
      )}
      {shown && <OutboxFailureDialog failure={shown} open={failures.dialogOpen} onOpenChange={failures.setDialogOpen} onRetry={failures.retry} onCancel={failures.cancel} />}
    </div>
  );
}
