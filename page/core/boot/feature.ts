import type { ComponentType } from "react";
import type { FeatureRoutes } from "../routes/route-areas";
import type { ProviderEntry } from "./provider-slots";

/** A tab a feature draws in another feature's screen; its content loads with the tab. */
export interface TabEntry {
  id: string;
  /** translation key and its default text */
  labelKey: string;
  label: string;
  content: ComponentType;
}

/**
 * What a feature folder adds to the application, exported from its index.ts.
 * The application installs every slot once, before the first render; a
 * component given in a slot is lazy (its module loads when a screen first
 * shows it) and its host renders it inside a Suspense boundary.
 */
export interface Feature {
  name: string;
  routes?: FeatureRoutes;
  providers?: readonly ProviderEntry[];
  /** Dialog hosts any company screen can open, by name; the company frame mounts each once. */
  frameDialogs?: Readonly<Record<string, ComponentType>>;
  /** The folder and environment tree inside the company frame's sidebar. */
  sidebarEnvironments?: ComponentType;
  /** The content of a sidebar section (its tree of views), one per section. */
  sidebarSections?: Readonly<Partial<Record<"tasks" | "calendar" | "notes", ComponentType>>>;
  /** Contents of tabs of the profile page, by tab. */
  profileTabs?: Readonly<Record<string, ComponentType>>;
  /** Tabs of the environment settings dialog, after its own ones. */
  environmentSettingsTabs?: readonly TabEntry[];
  /**
   * Hands the feature's model handlers to other features' channels and queues
   * (push events, upload targets); model code only, run once.
   */
  bind?: () => void;
}
