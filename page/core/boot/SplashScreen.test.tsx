import { describe, expect, it } from "vitest";
import { cleanup, render, screen } from "@testing-library/react";
import { ICON_PHASES, ICON_START, PulsingAppIcon } from "./SplashScreen";

describe("splash icon", () => {
  it("grows from its start values to full size in 0.45 s before it pulses", () => {
    expect(ICON_START).toEqual({ opacity: 0.25, scale: 0.92 });
    expect(ICON_PHASES.entrance).toEqual({ opacity: 1, scale: 1, transition: { duration: 0.45, ease: "easeOut" } });
    // The pulse begins where the entrance ends, so nothing jumps between the two.
    expect(ICON_PHASES.pulse).toMatchObject({
      opacity: [1, 0.82, 1],
      scale: [1, 1.08, 1],
      transition: { duration: 1.2, ease: "easeInOut", repeat: Infinity },
    });
  });

  it("starts in the entrance phase", () => {
    render(<PulsingAppIcon />);
    expect(screen.getByAltText("Vorn logo").getAttribute("data-phase")).toBe("entrance");
    cleanup();
  });
});
