import type { Feature } from "../core/boot/feature";
import { authFeature } from "../auth";
import { desktopBridgeFeature } from "../desktop-bridge";

/** The features whose providers sit in the frame, loaded with the entry; every other one loads with the application. */
export const frameFeatures: readonly Feature[] = [authFeature, desktopBridgeFeature];
