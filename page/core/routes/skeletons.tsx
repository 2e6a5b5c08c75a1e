const NOTE_LINE_WIDTHS = ["92%", "85%", "96%", "70%", "88%", "60%"];
const BUBBLES: Array<{ side: "left" | "right"; width: string }> = [
  { side: "left", width: "55%" },
  { side: "right", width: "40%" },
  { side: "left", width: "62%" },
  { side: "left", width: "35%" },
  { side: "right", width: "50%" },
  { side: "right", width: "28%" },
  { side: "left", width: "58%" },
];

const block = "animate-pulse rounded-md bg-muted";

export function NotesPageSkeleton() {
  return (
    <div data-slot="notes-page-skeleton" role="status" aria-label="Carregando" className="flex flex-1 flex-col gap-4 p-6">
      <span className="sr-only">Carregando…</span>
      <div className="flex items-center gap-3">
        <div className={`${block} h-7 w-40`} />
        <div className={`${block} h-9 w-[250px] rounded-full`} />
        <div className={`${block} size-9 rounded-full`} />
      </div>
      <div className="flex flex-1 gap-6">
        <div className="flex w-72 flex-col gap-3">
          {Array.from({ length: 9 }, (_, row) => (
            <div key={row} className="flex flex-col gap-1.5" style={{ opacity: 1 - 0.07 * row }}>
              <div className={`${block} h-4 w-4/5`} />
              <div className={`${block} h-3 w-3/5`} />
            </div>
          ))}
        </div>
        <div className="flex flex-1 flex-col gap-3">
          <div className={`${block} h-8 w-1/2`} />
          {NOTE_LINE_WIDTHS.map((width) => (
            <div key={width} className={`${block} h-4`} style={{ width }} />
          ))}
        </div>
      </div>
    </div>
  );
}

export function ChatPageSkeleton() {
  return (
    <div data-slot="chat-page-skeleton" role="status" aria-label="Carregando" className="flex flex-1 flex-col gap-4 p-6">
      <div className="flex items-center gap-3">
        <div className={`${block} size-10 rounded-full`} />
        <div className="flex flex-col gap-1.5">
          <div className={`${block} h-4 w-40`} />
          <div className={`${block} h-3 w-24`} />
        </div>
      </div>
      {BUBBLES.map((bubble, row) => (
        <div key={row} className={`flex ${bubble.side === "right" ? "justify-end" : "justify-start"}`} style={{ opacity: 1 - 0.06 * row }}>
          <div className={`${block} h-10 rounded-2xl`} style={{ width: bubble.width }} />
        </div>
      ))}
    </div>
  );
}

export function PageLoadingSkeleton() {
  return (
    <div data-slot="page-loading-skeleton" role="status" aria-label="Carregando" className="flex flex-1 flex-col gap-3 p-6">
      <span className="sr-only">Carregando…</span>
      <div className="flex items-center gap-3">
        <div className={`${block} h-7 w-48`} />
        <div className={`${block} h-8 w-28 rounded-full`} />
        <div className={`${block} size-8 rounded-full`} />
      </div>
      {Array.from({ length: 8 }, (_, row) => (
        <div key={row} className={`${block} h-14`} style={{ opacity: 1 - 0.09 * row }} />
      ))}
    </div>
  );
}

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
