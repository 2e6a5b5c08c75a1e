// The current company, told by the signed-in application to the support chat
// of the root frame, which sits above the company's provider.
import { useSyncExternalStore } from "react";
import type { SupportCompany } from "./support-context";

let current: SupportCompany | null = null;
const listeners = new Set<() => void>();

export function reportSupportCompany(company: SupportCompany | null): void {
  if (company?.name === current?.name && company?.role === current?.role) return;
  current = company;
  for (const listener of listeners) listener();
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => listeners.delete(listener);
};

export function useSupportCompany(): SupportCompany | null {
  return useSyncExternalStore(subscribe, () => current);
}
