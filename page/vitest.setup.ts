import { cleanup, configure } from "@testing-library/react";
import { afterEach } from "vitest";

// jsdom has no layout: the one-time-code input probes the point under its badge.
if (typeof document !== "undefined" && typeof document.elementFromPoint !== "function") {
  document.elementFromPoint = () => null;
}

// Unmount what a test rendered so portals and body styles do not leak into the next.
afterEach(() => cleanup());

// Waits end on what they wait for; the limit only stops a stuck test, and a
// loaded machine needs more than the library's one second to render.
configure({ asyncUtilTimeout: 30_000 });
