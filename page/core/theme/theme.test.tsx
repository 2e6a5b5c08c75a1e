import { act, render } from "@testing-library/react";
import { MemoryRouter, useNavigate } from "react-router";
import { useEffect, useLayoutEffect } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useTheme } from "next-themes";
import { ForceLightRule } from "./ForceLightRule";
import { ThemeProvider } from "./ThemeProvider";
import { THEME_STORAGE_KEY } from "./theme-choice";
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

describe("the theme class", () => {
  afterEach(() => {
    localStorage.clear();
    document.documentElement.className = "";
    vi.useRealTimers();
  });

  /** Every style element added to the head while the test runs, kept even once removed. */
  function watchStyles() {
    const added: string[] = [];
    const note = (records: MutationRecord[]) => {
      for (const record of records) for (const node of record.addedNodes) if (node instanceof HTMLStyleElement) added.push(node.textContent ?? "");
    };
    const observer = new MutationObserver(note);
    observer.observe(document.head, { childList: true });
    return { added: () => (note(observer.takeRecords()), added), stop: () => observer.disconnect() };
  }

  it("is the stored choice before the first paint, applied without pausing transitions", async () => {
    localStorage.setItem(THEME_STORAGE_KEY, "dark");
    const styles = watchStyles();
    let atLayout: string | null = null;
    function Reader() {
      useLayoutEffect(() => {
        atLayout = document.documentElement.className;
      }, []);
      return null;
    }
    render(
      <ThemeProvider>
        <Reader />
      </ThemeProvider>,
    );
    await act(async () => undefined);
    expect(atLayout).toBe("dark");
    expect(document.documentElement.className).toBe("dark");
    expect(styles.added()).toEqual([]);
    styles.stop();
  });

  it("pauses transitions while a later change restyles the page, then lets them run again", async () => {
    vi.useFakeTimers();
    let setTheme: (theme: string) => void = () => undefined;
    function Chooser() {
      setTheme = useTheme().setTheme;
      return null;
    }
    render(
      <ThemeProvider>
        <Chooser />
      </ThemeProvider>,
    );
    await act(async () => undefined);
    const paused = () => [...document.head.querySelectorAll("style")].some((style) => style.textContent?.startsWith("*,*::before,*::after{transition:none"));
    expect(paused()).toBe(false);
    await act(async () => setTheme("dark"));
    expect(document.documentElement.className).toBe("dark");
    expect(paused()).toBe(true);
    act(() => vi.advanceTimersByTime(1));
    expect(paused()).toBe(false);
  });
});
