import type { ComponentType, ReactNode } from "react";

/**
 * The fixed order of the providers every screen lives inside, outermost
 * first. A provider reads only those above it, so a feature that contributes
 * one names its slot here and the application stacks them in this order.
 */
export const PROVIDER_SLOTS = [
  "router",
  "link-interceptor",
  "deep-link-listener",
  "service-worker-prompt",
  "auth",
  "query-cache",
  "connectivity",
  "sync-toast",
  "dialog",
  "query-state",
  "admin-auth",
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
 * The slots of the frame the sign-in page lives in, up to the session: they
 * load with the entry. Every later slot belongs to the signed-in application,
 * which loads behind the session.
 */
export const FRAME_SLOTS: readonly ProviderSlot[] = PROVIDER_SLOTS.slice(0, PROVIDER_SLOTS.indexOf("auth") + 1);

/**
 * One entry of the provider tree: a provider wraps everything below its slot;
 * a sibling is rendered beside it, before the entries below.
 */
export type ProviderEntry =
  | { slot: ProviderSlot; provider: ComponentType<{ children: ReactNode }> }
  | { slot: ProviderSlot; sibling: ComponentType };

/** The slots below the session: the signed-in application's providers. */
export const SIGNED_IN_SLOTS: readonly ProviderSlot[] = PROVIDER_SLOTS.filter((slot) => !FRAME_SLOTS.includes(slot));
