import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router";
import i18next from "i18next";
import { initReactI18next } from "react-i18next";
import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { AuthContext } from "../auth-context";
import { authValueFor } from "../testing/auth-value";
import type { User } from "../types";
import VerifyEmailPage from "./VerifyEmailPage";

const user: User = { id: 7, name: "Ana", email: "ana@demo.vorn.test", email_verified_at: null, phone: "+5511999990000" };

const server = setupServer(
  http.get("*/api/user/7", () => HttpResponse.json({ user })),
  http.post("*/api/email/verification-notification", () => HttpResponse.json({ success: true })),
);

beforeAll(async () => {
  server.listen({ onUnhandledRequest: "error" });
  await i18next.use(initReactI18next).init({ lng: "pt-BR", resources: {}, react: { useSuspense: false } });
});
afterEach(() => {
  cleanup();
  localStorage.clear();
});
afterAll(() => server.close());


describe("verify-email page", () => {
  it.each([["Alterar e-mail"], ["Trocar celular"]])("opening the editor %s takes the sent mark away", async (editTitle) => {
    render(
      <MemoryRouter initialEntries={["/verify-email"]}>
        <AuthContext.Provider value={authValueFor(user)}>
          <VerifyEmailPage />
        </AuthContext.Provider>
      </MemoryRouter>,
    );
    const events = userEvent.setup();
    expect(screen.getByText("Falta um passo")).toBeTruthy();
    await events.click(screen.getByRole("button", { name: "Reenviar código" }));
    expect(await screen.findByText("E-mail enviado")).toBeTruthy();
    await events.click(screen.getByRole("button", { name: editTitle }));
    expect(screen.getByText("Falta um passo")).toBeTruthy();
    expect(screen.queryByText("E-mail enviado")).toBeNull();
  });
});
