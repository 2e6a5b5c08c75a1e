import { isDesktop } from "../desktop-bridge";

export type AppPlatform = "desktop" | "web";

/** Decided once when the page loads; sent by the sign-in calls only. */
export const appPlatform: AppPlatform = isDesktop() ? "desktop" : "web";
