import { DashboardCountersSkeleton, DashboardSkeleton } from "../core/routes/skeletons";

/** Placeholder while the company of the address is being confirmed. */
export function CompanyLoadingSkeleton() {
  return (
    <div data-slot="company-loading-skeleton" role="status" aria-label="Carregando" className="flex flex-col gap-4 p-6">
      <div className="h-7 w-64 animate-pulse rounded-md bg-muted" />
      <div className="h-4 w-96 max-w-full animate-pulse rounded-md bg-muted" />
      <DashboardCountersSkeleton />
      <DashboardSkeleton />
    </div>
  );
}
