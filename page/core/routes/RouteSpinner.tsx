/** Ring spinner centred in the route area while a page module loads. */
export function RouteSpinner() {
  return (
    <div data-slot="route-spinner" role="status" aria-label="Carregando" className="flex flex-1 items-center justify-center p-10">
      <span className="size-8 animate-spin rounded-full border-3 border-vorn/20 border-t-vorn dark:border-white/20 dark:border-t-white" />
    </div>
  );
}
