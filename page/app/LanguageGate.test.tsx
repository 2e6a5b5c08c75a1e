import { cleanup, render, screen } from "@testing-library/react";
import { useEffect } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";

const state = { isFetching: false, data: undefined as string | undefined };
vi.mock("../auth", () => ({ useAuth: () => ({ isAuthenticated: true }) }));
vi.mock("../companies", () => ({ useEnterpriseContext: () => ({ enterprise: { uuid: "c" }, isEnterpriseLoading: false }) }));
vi.mock("../core/translations/language", () => ({ useUserLanguageQuery: () => state }));
vi.mock("../core/boot/SplashScreen", () => ({ SplashScreen: () => <p>splash</p> }));

const { LanguageGate } = await import("./LanguageGate");

let mounts = 0;
function Page() {
  useEffect(() => {
    mounts += 1;
  }, []);
  return <p>page</p>;
}

afterEach(() => {
  cleanup();
  mounts = 0;
});

describe("LanguageGate", () => {
  it("holds the first paint until the language is known", () => {
    Object.assign(state, { isFetching: true, data: undefined });
    const view = render(<LanguageGate><Page /></LanguageGate>);
    expect(screen.getByText("splash")).toBeTruthy();
    Object.assign(state, { isFetching: false, data: "pt-BR" });
    view.rerender(<LanguageGate><Page /></LanguageGate>);
    expect(screen.getByText("page")).toBeTruthy();
  });

  it("never swaps a page already shown for the splash when the language is asked for later", () => {
    // Before the company loads the question is not asked, and the page shows.
    Object.assign(state, { isFetching: false, data: undefined });
    const view = render(<LanguageGate><Page /></LanguageGate>);
    Object.assign(state, { isFetching: true, data: undefined });
    view.rerender(<LanguageGate><Page /></LanguageGate>);
    Object.assign(state, { isFetching: false, data: "en" });
    view.rerender(<LanguageGate><Page /></LanguageGate>);
    expect(screen.getByText("page")).toBeTruthy();
    expect(mounts).toBe(1);
  });
});
