import { afterEach, describe, expect, it, vi } from "vitest";
import { act, render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { AuthContext, type AuthContextValue } from "../auth-context";
import LoginPage from "./LoginPage";

const signedOut = { user: null, token: null, isAuthenticated: false } as AuthContextValue;

function renderLogin() {
  render(
    <AuthContext.Provider value={signedOut}>
      <MemoryRouter initialEntries={["/login"]}>
        <LoginPage />
      </MemoryRouter>
    </AuthContext.Provider>,
  );
}

describe("the sign-in page's logout notice", () => {
  afterEach(() => {
    vi.useRealTimers();
    localStorage.clear();
  });

  it("shows the notice of a sign-out for two seconds, then takes it down with its stored mark", () => {
    vi.useFakeTimers();
    localStorage.setItem("messageLogout", "true");
    renderLogin();
    expect(screen.getByRole("status").textContent).toBe("Você foi deslogado!");
    act(() => vi.advanceTimersByTime(1_999));
    expect(screen.queryByRole("status")).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole("status")).toBeNull();
    expect(localStorage.getItem("messageLogout")).toBeNull();
  });
});
