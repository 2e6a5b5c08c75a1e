import type { ReactNode } from "react";

/**
 * The places of the route tree a feature can add routes to. Each area sits
 * behind the gates and layouts named here; the tree itself is assembled once,
 * from every feature's list, by the application.
 */
export type RouteArea =
  /** the staff area: top-level routes with their own gate */
  | "staff"
  /** public pages, no gate */
  | "public"
  /** behind the sign-in gate only */
  | "signed-in"
  /** behind the sign-in, e-mail and onboarding gates, without a layout */
  | "workspace"
  /** inside the company management layout */
  | "manage"
  /** children of /c/:enterprise_id, in the company frame */
  | "company"
  /** children of /c/:enterprise_id behind the settings guard */
  | "company-settings"
  /** tabs of the company settings page (/c/:enterprise_id/settings/…) */
  | "settings-tabs";

/** What a route list may depend on when the tree is rendered. */
export interface RouteContext {
  /** the user owns the current company; false while the role is unknown */
  isOwner: boolean;
  /** the user's role in the current company has been read; until then owner-only addresses wait instead of being unknown */
  roleKnown: boolean;
}

/** `<Route>` elements (usually a fragment of them) for one area. */
export type RouteList = (context: RouteContext) => ReactNode;

/** A feature's routes, by area. */
export type FeatureRoutes = Partial<Record<RouteArea, RouteList>>;
