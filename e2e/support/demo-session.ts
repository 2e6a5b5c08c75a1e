// Signing a demo account in for a browser test: the session goes into the page's storage before it loads.
import type { BrowserContext } from "@playwright/test";
import { STAND_IN_URL } from "./stand-in-url.js";

export const DEMO_PASSWORD = "Demo1234";
export const standInBase = () => process.env.VORN_E2E_BASE_URL ?? STAND_IN_URL;

export interface DemoSession {
  token: string;
  user: { id: number; name: string };
}

export async function signInDemo(email: string): Promise<DemoSession> {
  const answer = await fetch(`${standInBase()}/api/auth`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email, password: DEMO_PASSWORD }),
  });
  if (answer.status !== 200) throw new Error(`sign-in of ${email} answered ${answer.status}`);
  return (await answer.json()) as DemoSession;
}

/** Signs the account in for every page of the context (once per tab, so a sign-out sticks). */
export async function useDemoSession(context: BrowserContext, email: string): Promise<DemoSession> {
  const session = await signInDemo(email);
  await context.addInitScript((stored) => {
    if (sessionStorage.getItem("e2e:signed-in")) return;
    sessionStorage.setItem("e2e:signed-in", "1");
    localStorage.setItem("token", stored.token);
    localStorage.setItem("user", JSON.stringify(stored.user));
  }, session);
  return session;
}

/** A call to the stand-in as the session's account. */
export async function callAs(session: DemoSession, method: string, path: string, options: { body?: unknown; headers?: Record<string, string> } = {}) {
  const answer = await fetch(`${standInBase()}/api${path}`, {
    method,
    headers: {
      Authorization: `Bearer ${session.token}`,
      ...(options.body === undefined ? {} : { "Content-Type": "application/json" }),
      ...options.headers,
    },
    ...(options.body === undefined ? {} : { body: JSON.stringify(options.body) }),
  });
  return { status: answer.status, body: (await answer.json().catch(() => null)) as any };
}
