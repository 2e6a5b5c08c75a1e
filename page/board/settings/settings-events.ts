// The event the settings dialog sends after column and field changes; its
// own columns tab refetches on it.
import { dispatchWindowEvent } from "../../core/events";
export function announceColumnsUpdated(environmentId: number): void {
  dispatchWindowEvent("vorn:env-columns-updated", { environmentId });
}
