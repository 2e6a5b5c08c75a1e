import type { ReactNode } from "react";
import { cn, Skeleton, TableBody, TableCell, TableHead, TableHeader, TableRow } from "../../core/ui";

/** A bordered table that scrolls on its own both ways, its head row fixed at the top. */
export function ScrollTable({ heads, children, minWidth = 720, className, slot }: { heads: readonly string[]; children: ReactNode; minWidth?: number; className?: string; slot?: string }) {
  return (
    <div data-slot={slot} className={cn("min-h-0 flex-1 overflow-auto rounded-lg border bg-card", className)}>
      <table className="w-full caption-bottom text-sm" style={{ minWidth }}>
        <TableHeader className="sticky top-0 z-10 bg-card shadow-[0_1px_0_var(--border)]">
          <TableRow className="hover:bg-transparent">
            {heads.map((head) => (
              <TableHead key={head} className="text-muted-foreground">
                {head}
              </TableHead>
            ))}
          </TableRow>
        </TableHeader>
        <TableBody>{children}</TableBody>
      </table>
    </div>
  );
}

/** Placeholder rows while the first answer is awaited. */
export function PlaceholderRows({ rows, columns }: { rows: number; columns: number }) {
  return Array.from({ length: rows }, (_, row) => (
    <TableRow key={row} data-slot="placeholder-row" className="hover:bg-transparent">
      {Array.from({ length: columns }, (_, column) => (
        <TableCell key={column}>
          <Skeleton className="h-4 w-full max-w-40" />
        </TableCell>
      ))}
    </TableRow>
  ));
}

/** One row across every column, for the failure and empty states. */
export function WideRow({ columns, children }: { columns: number; children: ReactNode }) {
  return (
    <TableRow className="hover:bg-transparent">
      <TableCell colSpan={columns} className="py-10 text-center whitespace-normal text-muted-foreground">
        {children}
      </TableCell>
    </TableRow>
  );
}
