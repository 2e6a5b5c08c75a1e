import { Check, ChevronDown } from "lucide-react";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui";
import { SAC_STATUSES, shownStatus, type SacStatus } from "./client-records";

/** A client's follow-up status as a coloured pill that opens the four statuses. */
export function StatusPill({ status, pending, onChoose }: { status: SacStatus | null; pending: boolean; onChoose: (status: SacStatus) => void }) {
  const shown = shownStatus(status);
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild disabled={pending}>
        <button
          type="button"
          data-slot="sac-pill"
          data-status={shown.key}
          className={cn("inline-flex items-center gap-1.5 rounded-full border px-2.5 py-0.5 text-xs font-medium", shown.pill, pending && "opacity-50")}
        >
          <span className={cn("size-1.5 rounded-full", shown.dot)} aria-hidden="true" />
          {shown.label}
          <ChevronDown className="size-3" aria-hidden="true" />
        </button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start">
        {SAC_STATUSES.map((entry) => (
          <DropdownMenuItem key={entry.key} onSelect={() => entry.key !== status && onChoose(entry.key)}>
            <span className={cn("size-1.5 rounded-full", entry.dot)} aria-hidden="true" />
            <span className="flex-1">{entry.label}</span>
            {entry.key === status && <Check className="size-4" aria-label="atual" />}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
