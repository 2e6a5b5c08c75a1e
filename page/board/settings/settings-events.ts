// The event the settings dialog sends after column and field changes; its
// own columns tab refetches on it.
export const ENV_COLUMNS_UPDATED = "vorn:env-columns-updated";

export function announceColumnsUpdated(environmentId: number): void {
  window.dispatchEvent(new CustomEvent(ENV_COLUMNS_UPDATED, { detail: { environmentId } }));
}
