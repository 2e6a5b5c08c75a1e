import { cleanup } from "@testing-library/react";
import { afterEach } from "vitest";

// Unmount what a test rendered so portals and body styles do not leak into the next.
afterEach(() => cleanup());
