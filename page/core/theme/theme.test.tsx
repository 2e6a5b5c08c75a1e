import { act, render } from "@testing-library/react";
import { MemoryRouter, useNavigate } from "react-router";
import { useEffect } from "react";
import { describe, expect, it } from "vitest";
import { ForceLightRule } from "./ForceLightRule";
import { isForceLightPath, themeFromAnswer } from "./theme-choice";
import { shouldApplyRemoteTheme } from "./theme-api";

describe("force-light screens", () => {
  it.each([
    ["/login", true],
    ["/login/3f2c1a9e-8b7d-4c6e-9a5b-1d2e3f4a5b6c", true],
    ["/sign-up/invite/abc", true],
    ["/onboarding/step-2", true],
    ["/invite/xyz", true],
    ["/invite", false],
    ["/admin/login", true],
    ["/c/3f2c1a9e-8b7d-4c6e-9a5b-1d2e3f4a5b6c/settings", false],
  ])("%s is force-light: %s", (path, forced) => {
    expect(isForceLightPath(path)).toBe(forced);
  });

  it("puts and removes the class as the address changes, leaving the theme class alone", () => {
    document.documentElement.className = "dark";
    let go: (path: string) => void = () => undefined;
    function Navigator() {
      const navigate = useNavigate();
      useEffect(() => {
        go = (path) => navigate(path);
      }, [navigate]);
      return null;
    }
    render(
      <MemoryRouter initialEntries={["/login"]}>
        <ForceLightRule />
        <Navigator />
      </MemoryRouter>,
    );
    expect(document.documentElement.classList.contains("force-light")).toBe(true);
    act(() => go("/c/abc/home"));
    expect(document.documentElement.classList.contains("force-light")).toBe(false);
    expect(document.documentElement.classList.contains("dark")).toBe(true);
  });
});

describe("the service's theme", () => {
  it.each<[unknown, string]>([
    [{ desktop_theme: "dark" }, "dark"],
    ["system", "system"],
    [{ theme: " light " }, "light"],
    [{ preferences: { desktop_theme: "dark" } }, "dark"],
    ["blue", "light"],
    ["", "light"],
    [null, "light"],
  ])("%j applies %s", (answer, choice) => {
    expect(themeFromAnswer(answer)).toBe(choice);
  });

  it.each([
    ["Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)", false],
    ["Mozilla/5.0 (Linux; Android 14)", false],
    ["Mozilla/5.0 (X11; Linux x86_64) Chrome/130", true],
  ])("pushed theme change on %s applied: %s", (agent, applied) => {
    expect(shouldApplyRemoteTheme(agent)).toBe(applied);
  });
});
