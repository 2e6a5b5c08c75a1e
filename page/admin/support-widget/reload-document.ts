/** Loads the current address anew. */
export function reloadDocument(): void {
  window.location.reload();
}
