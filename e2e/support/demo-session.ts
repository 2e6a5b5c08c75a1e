// Signing a demo account in for a browser test: the session goes into the page's storage before it loads.
import { expect, type BrowserContext, type Page } from "@playwright/test";
import { STAND_IN_URL } from "./stand-in-url.js";

export const DEMO_PASSWORD = "Demo1234";
/** The demo company, "Demo". */
export const DEMO_COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
/** The header that puts a call in the demo company. */
export const demoCompanyHeader = { "X-Enterprise-Id": DEMO_COMPANY };
export const standInBase = () => process.env.VORN_E2E_BASE_URL ?? STAND_IN_URL;

export interface DemoSession {
  token: string;
  user: { id: number; name: string; email: string };
}

export interface StandInRequest {
  token?: string;
  body?: unknown;
  headers?: Record<string, string>;
}

function send(method: string, path: string, { token, body, headers }: StandInRequest): Promise<Response> {
  return fetch(`${standInBase()}${path}`, {
    method,
    headers: {
      ...(token ? { Authorization: `Bearer ${token}` } : {}),
      ...(body === undefined ? {} : { "Content-Type": "application/json" }),
      ...headers,
    },
    ...(body === undefined ? {} : { body: JSON.stringify(body) }),
  });
}

/** A call to the stand-in, the path from its root ("/api/…"): the status and the JSON body (null without one). */
export async function callStandIn(method: string, path: string, request: StandInRequest = {}) {
  const answer = await send(method, path, request);
  return { status: answer.status, body: (await answer.json().catch(() => null)) as any };
}

/** A call the stand-in must take (the test fails on any answer but 2xx): its JSON body. */
export async function callStandInOk(method: string, path: string, request: StandInRequest = {}) {
  const answer = await send(method, path, request);
  expect(answer.ok, `${method} ${path} answered ${answer.status}`).toBe(true);
  return (await answer.json()) as any;
}

/** A call in the demo company that must be taken, the shape most page tests use: its JSON body. */
export const companyCall = (method: string, path: string, token?: string, body?: unknown) =>
  callStandInOk(method, path, { token, body, headers: demoCompanyHeader });

/** A call in the demo company below `/api`: its status and JSON body. */
export const companyApi = (method: string, path: string, token?: string, body?: unknown) =>
  callStandIn(method, `/api${path}`, { token, body, headers: demoCompanyHeader });

/** A call in the demo company below `/api` as the session's account: its status and JSON body. */
export const companyApiAs = (session: { token: string }, method: string, path: string, body?: unknown) =>
  callStandIn(method, `/api${path}`, { token: session.token, body, headers: demoCompanyHeader });

/** The same, failing the test unless the stand-in took it: its JSON body. */
export const companyApiAsOk = (session: { token: string }, method: string, path: string, body?: unknown) =>
  callStandInOk(method, `/api${path}`, { token: session.token, body, headers: demoCompanyHeader });

export async function signInDemo(email: string, password = DEMO_PASSWORD): Promise<DemoSession> {
  const answer = await fetch(`${standInBase()}/api/auth`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email, password }),
  });
  if (answer.status !== 200) throw new Error(`sign-in of ${email} answered ${answer.status}`);
  return (await answer.json()) as DemoSession;
}

export interface StoredSessionOptions {
  /** Store it again on every load, so a reload after the page dropped it is signed in again (default: once per tab, so a sign-out sticks). */
  everyLoad?: boolean;
  /** Turn the page's debug handle (`window.vornDb`) on. */
  debug?: boolean;
  /** The page's language before it starts. */
  language?: string;
  /**
   * Let the web's "Vorn Desktop" banner show (default: taken as dismissed, as
   * for someone who closed it: it comes in a moment after the first screen and
   * moves everything under it, which a drag or a click under way would miss).
   */
  desktopBanner?: boolean;
}

/** Puts a session into the storage of a tab, or of every tab of a context, before its page starts. */
export async function storeSession(target: BrowserContext | Page, session: { token: string; user: unknown }, options: StoredSessionOptions = {}) {
  await target.addInitScript(
    ({ stored, everyLoad, debug, language, desktopBanner }) => {
      if (!desktopBanner && !localStorage.getItem("vorn:desktop-banner-dismissed")) {
        localStorage.setItem("vorn:desktop-banner-dismissed", String(Date.now()));
      }
      if (!everyLoad) {
        if (sessionStorage.getItem("e2e:signed-in")) return;
        sessionStorage.setItem("e2e:signed-in", "1");
      }
      localStorage.setItem("token", stored.token);
      localStorage.setItem("user", JSON.stringify(stored.user));
      if (debug) localStorage.setItem("vorn:debug", "1");
      if (language) localStorage.setItem("i18nextLng", language);
    },
    {
      stored: session,
      everyLoad: options.everyLoad ?? false,
      debug: options.debug ?? false,
      language: options.language ?? "",
      desktopBanner: options.desktopBanner ?? false,
    },
  );
}

/** Signs the account in for every page of the context, or one tab (once per tab unless told otherwise). */
export async function useDemoSession(target: BrowserContext | Page, email: string, options: StoredSessionOptions = {}): Promise<DemoSession> {
  const session = await signInDemo(email);
  await storeSession(target, session, options);
  return session;
}

/** A call to the stand-in as the session's account. */
export function callAs(session: DemoSession, method: string, path: string, options: { body?: unknown; headers?: Record<string, string> } = {}) {
  return callStandIn(method, `/api${path}`, { token: session.token, ...options });
}
