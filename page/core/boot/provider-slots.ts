import type { ComponentType, ReactNode } from "react";

/**
 * The fixed order of the providers every screen lives inside, outermost
 * first. A provider reads only those above it, so a feature that contributes
 * one names its slot here and the application stacks them in this order.
 */
export const PROVIDER_SLOTS = [
  "query-cache",
  "connectivity",
  "service-worker-prompt",
  "sync-toast",
  "dialog",
  "router",
  "link-interceptor",
  "deep-link-listener",
  "query-state",
  "admin-auth",
  "auth",
  "legacy-ui-state",
  "enterprise",
  "chat",
  "notifications",
  "note-events",
  "language-gate",
  "folder",
  "environment",
  "upload-queue",
  "task-details",
  "loading-boundary",
  "drag-and-drop",
  "member-lookup",
  "card-requests",
] as const;

export type ProviderSlot = (typeof PROVIDER_SLOTS)[number];

/**
 * One entry of the provider tree: a provider wraps everything below its slot;
 * a sibling is rendered beside it, before the entries below.
 */
export type ProviderEntry =
  | { slot: ProviderSlot; provider: ComponentType<{ children: ReactNode }> }
  | { slot: ProviderSlot; sibling: ComponentType };
