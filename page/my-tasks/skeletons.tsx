/** Placeholder of the dashboard counters: four counter cards. */
export function DashboardCountersSkeleton() {
  return (
    <div data-slot="dashboard-counters-skeleton" className="grid grid-cols-2 gap-4 md:grid-cols-4">
      {[0, 1, 2, 3].map((card) => (
        <div key={card} className="h-24 animate-pulse rounded-xl bg-muted" />
      ))}
    </div>
  );
}

/** Placeholder of the company home and the chart view: the dashboard's panels as pulsing blocks. */
export function DashboardSkeleton() {
  return (
    <div data-slot="dashboard-skeleton" className="grid gap-4 md:grid-cols-3">
      <div className="h-64 animate-pulse rounded-xl bg-muted md:col-span-2" />
      <div className="h-64 animate-pulse rounded-xl bg-muted" />
      <div className="h-48 animate-pulse rounded-xl bg-muted md:col-span-3" />
    </div>
  );
}
