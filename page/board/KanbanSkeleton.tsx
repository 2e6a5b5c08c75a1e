/** Card count of a placeholder column: 3 or 4, fixed by the seed so it does not jump between renders. */
export function kanbanColumnCardCount(seedKey: string, column: number): number {
  let sum = 0;
  for (const character of seedKey) sum += character.charCodeAt(0);
  return 3 + ((sum + 7 * column) % 2);
}

/** Placeholder of the board: three columns 300 pixels wide. */
export function KanbanSkeleton({ seedKey }: { seedKey: string }) {
  return (
    <div data-slot="kanban-skeleton" role="status" aria-label="Carregando" className="flex flex-1 gap-4 overflow-hidden p-6">
      {[0, 1, 2].map((column) => (
        <div key={column} className="flex w-[300px] shrink-0 flex-col gap-3 rounded-xl bg-muted/50 p-3">
          <div className="h-5 w-1/2 animate-pulse rounded-md bg-muted" />
          {Array.from({ length: kanbanColumnCardCount(seedKey, column) }, (_, card) => (
            <div key={card} className="h-20 animate-pulse rounded-lg bg-muted" />
          ))}
        </div>
      ))}
    </div>
  );
}
