import { describe, expect, it, vi } from "vitest";
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { AdminAuthContext, type AdminAuthContextValue } from "../session/admin-auth-context";
import AdminLoginPage from "./AdminLoginPage";
import { loginTarget } from "./login-target";

function Where() {
  const { pathname, search } = useLocation();
  return <output data-testid="where">{pathname + search}</output>;
}

function renderLogin(login: AdminAuthContextValue["login"], state?: unknown) {
  const value: AdminAuthContextValue = { user: null, isAuthenticated: false, isLoading: false, endedByLogout: false, login, logout: async () => undefined, refresh: async () => undefined };
  render(
    <AdminAuthContext.Provider value={value}>
      <MemoryRouter initialEntries={[{ pathname: "/admin/login", state }]}>
        <Routes>
          <Route path="/admin/login" element={<AdminLoginPage />} />
          <Route path="*" element={null} />
        </Routes>
        <Where />
      </MemoryRouter>
    </AdminAuthContext.Provider>,
  );
}

const fill = (email: string, password: string) => {
  fireEvent.change(screen.getByLabelText("E-mail"), { target: { value: email } });
  fireEvent.change(screen.getByLabelText("Senha"), { target: { value: password } });
  fireEvent.submit(screen.getByRole("button", { name: "Entrar no painel" }));
};

describe("the staff sign-in page", () => {
  it("sends the e-mail trimmed and the password as typed, shows 'Entrando…', then goes to the origin", async () => {
    let finish: () => void = () => undefined;
    const login = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    renderLogin(login, { from: "/admin/releases?x=1" });
    fill("  owner@demo.vorn.test ", " senha ");
    expect(login).toHaveBeenCalledWith({ email: "owner@demo.vorn.test", password: " senha " });
    expect(await screen.findByText("Entrando…")).toBeTruthy();
    expect((screen.getByLabelText("E-mail") as HTMLInputElement).disabled).toBe(true);
    finish();
    await waitFor(() => expect(screen.getByTestId("where").textContent).toBe("/admin/releases?x=1"));
  });

  it("shows the thrown message in an alert and keeps what was typed", async () => {
    renderLogin(() => Promise.reject({ status: 403, message: "Acesso restrito a administradores." }));
    fill("m@x.com", "p");
    expect((await screen.findByRole("alert")).textContent).toBe("Acesso restrito a administradores.");
    expect((screen.getByLabelText("E-mail") as HTMLInputElement).value).toBe("m@x.com");
    expect((screen.getByLabelText("E-mail") as HTMLInputElement).disabled).toBe(false);
  });

  it("falls back to its own text for a failure without a message", async () => {
    renderLogin(() => Promise.reject(new Error("")));
    fill("m@x.com", "p");
    expect((await screen.findByRole("alert")).textContent).toBe("Falha no login.");
  });

  it.each([
    [undefined, "/admin/releases"],
    [{ from: "/admin/clientes/todos?page=2" }, "/admin/clientes/todos?page=2"],
    [{ from: "https://elsewhere.test/admin" }, "/admin/releases"],
    [{ from: "/c/abc" }, "/admin/releases"],
    [{ from: "/administrator" }, "/admin/releases"],
  ])("the target of %j is %s", (state, target) => {
    expect(loginTarget(state)).toBe(target);
  });
});
