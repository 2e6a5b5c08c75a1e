import { afterEach, describe, expect, it, vi } from "vitest";

const bridge = vi.hoisted(() => ({ present: false }));
vi.mock("../../desktop-bridge", () => ({ hasShellBridge: () => bridge.present }));

import { BANNER_DISMISSED_KEY, bannerAllowed, dismissBanner } from "./desktop-banner";

const DAY = 24 * 60 * 60 * 1000;
const NOW = Date.UTC(2026, 5, 1);
const DESKTOP_AGENT = "Mozilla/5.0 (X11; Linux x86_64) Chrome/130";

afterEach(() => {
  window.localStorage.clear();
  bridge.present = false;
});

describe("bannerAllowed", () => {
  it.each<[string, string | null, string, boolean]>([
    ["never dismissed", null, DESKTOP_AGENT, true],
    ["dismissed 29 days ago", String(NOW - 29 * DAY), DESKTOP_AGENT, false],
    ["dismissed 31 days ago", String(NOW - 31 * DAY), DESKTOP_AGENT, true],
    ["an unreadable dismissal", "soon", DESKTOP_AGENT, true],
    ["a phone", null, "Mozilla/5.0 (Linux; Android 14) Mobile", false],
    ["an iPad", null, "Mozilla/5.0 (iPad; CPU OS 17_0)", false],
  ])("%s", (_name, stored, agent, allowed) => {
    if (stored !== null) window.localStorage.setItem(BANNER_DISMISSED_KEY, stored);
    expect(bannerAllowed(NOW, agent)).toBe(allowed);
  });

  it("never inside the shell, and a dismissal hides it from then on", () => {
    bridge.present = true;
    expect(bannerAllowed(NOW, DESKTOP_AGENT)).toBe(false);
    bridge.present = false;
    dismissBanner(NOW);
    expect(bannerAllowed(NOW + DAY, DESKTOP_AGENT)).toBe(false);
  });
});
