import { cleanup } from "@testing-library/react";
import { afterEach } from "vitest";

// jsdom has no layout: the one-time-code input probes the point under its badge.
if (typeof document !== "undefined" && typeof document.elementFromPoint !== "function") {
  document.elementFromPoint = () => null;
}

// Unmount what a test rendered so portals and body styles do not leak into the next.
afterEach(() => cleanup());
