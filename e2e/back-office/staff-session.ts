// The back office's own sign-in for browser tests: a staff token stored before the page starts.
import type { BrowserContext, Page } from "@playwright/test";
import { DEMO_PASSWORD, standInBase } from "../support/demo-session.js";

export const STAFF_EMAIL = "owner@demo.vorn.test";

export async function staffSignIn(email = STAFF_EMAIL): Promise<{ token: string; expires_at: string }> {
  const answer = await fetch(`${standInBase()}/api/admin/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email, password: DEMO_PASSWORD }),
  });
  if (answer.status !== 200) throw new Error(`staff sign-in of ${email} answered ${answer.status}`);
  return (await answer.json()) as { token: string; expires_at: string };
}

/** Stores a staff session (once per tab, so a sign-out sticks), optionally in the dark theme. */
export async function useStaffSession(target: BrowserContext | Page, options: { theme?: "dark" | "light" } = {}) {
  const session = await staffSignIn();
  await target.addInitScript(
    ({ token, expiresAt, theme }) => {
      if (sessionStorage.getItem("e2e:staff")) return;
      sessionStorage.setItem("e2e:staff", "1");
      localStorage.setItem("vorn_admin_token", token);
      localStorage.setItem("vorn_admin_token_expires_at", expiresAt);
      if (theme) localStorage.setItem("theme", theme);
    },
    { token: session.token, expiresAt: session.expires_at, theme: options.theme ?? "" },
  );
  return session;
}
