// Sign-in inside the real shell window under Xvfb: e-mail and password, and a
// Google sign-in that the system browser finishes and a second launch with
// the vorn://app/auth/callback deep link hands back to the window.
import { expect, test } from "@playwright/test";
import {
  makeShellHome,
  pageRendered,
  secondLaunch,
  requireShell,
  shellBinary,
  startShell,
  type ShellHome,
} from "../desktop-bridge/shell-harness.js";
import type { WebDriverSession } from "../desktop-bridge/webdriver.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const OWNER = { email: "owner@demo.vorn.test", password: "Demo1234" };
const base = () => process.env.VORN_E2E_BASE_URL ?? "http://127.0.0.1:8787";

// The window and the web process start slowly on a busy machine; nothing here measures speed.
test.describe.configure({ mode: "serial", timeout: 120_000 });
requireShell(shellBinary, { automation: true });

let home: ShellHome;
let shell: WebDriverSession;

async function pathInShell(): Promise<string> {
  const url = new URL(await shell.url());
  return url.pathname + url.search;
}

// What a failed wait reports of the window: its text and the service calls it made, with their start and length.
const WHAT_THE_WINDOW_SHOWS = `
  const calls = performance.getEntriesByType("resource")
    .filter((entry) => entry.name.includes("/api/"))
    .map((entry) => entry.name.replace(/^.*\\/api/, "") + "@" + Math.round(entry.startTime) + "+" + Math.round(entry.duration));
  return document.body.innerText.slice(0, 300) + " | " + calls.join(" ") + " | now " + Math.round(performance.now());`;

async function landedAt(expected: string) {
  let seen = "";
  try {
    return await shell.waitFor(
      async () => {
        seen = await pathInShell();
        return seen === expected ? expected : null;
      },
      `the window at ${expected}`,
      60_000,
    );
  } catch (error) {
    const shown = await shell.execute<string>(WHAT_THE_WINDOW_SHOWS).catch(() => "");
    throw new Error(`${(error as Error).message}; it stayed at ${seen} showing ${JSON.stringify(shown)}`);
  }
}

/** Types into a React-controlled input the way a keystroke would reach it. */
async function type(selector: string, text: string) {
  await shell.execute(
    `const [selector, text] = arguments;
     const input = document.querySelector(selector);
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(input, text);
     input.dispatchEvent(new Event("input", { bubbles: true }));`,
    [selector, text],
  );
}

async function signOut() {
  const signOutButton = `document.querySelector('[data-slot=sidebar-layout] button[aria-label="Sair"]')`;
  await shell.waitFor(() => shell.execute<boolean>(`return !!${signOutButton}`), "the sign-out button");
  await shell.execute(`${signOutButton}.click();`);
  await landedAt("/login");
}

test.beforeAll(async ({ request }) => {
  test.setTimeout(120_000);
  await request.post(`${base()}/api/__test/reset`);
  home = makeShellHome();
  shell = await startShell(home);
  await pageRendered(shell, 60_000);
});

test.afterAll(async () => {
  await shell?.close();
  home?.remove();
});

test("the window opens signed out on the sign-in page", async () => {
  const url = new URL(await shell.url());
  expect(`${url.protocol}//${url.host}`).toBe("app://localhost");
  await landedAt("/login");
});

test("e-mail and password sign in inside the window and land in the company", async () => {
  await shell.waitFor(() => shell.execute<boolean>("return !!document.querySelector('input[type=email]')"), "the sign-in form");
  await type("input[type=email]", OWNER.email);
  await type("input[type=password]", OWNER.password);
  await shell.click("button[type=submit]");
  await landedAt(`/c/${COMPANY}`);
  await shell.waitFor(() => shell.execute<boolean>("return !!document.querySelector('[data-slot=sidebar-layout]')"), "the company frame");
  await signOut();
});

test("Google sign-in started in the window finishes through the vorn deep link", async () => {
  await shell.waitFor(() => shell.execute<boolean>("return !!document.querySelector('[data-slot=google-sign-in-button]')"), "the Google button");
  await shell.click("[data-slot=google-sign-in-button]");

  // The window hands the authorisation page to the system browser.
  const address = await shell.waitFor(
    async () => home.opened().find((line) => line.includes("/o/oauth2/v2/auth?")),
    "the system browser",
  );
  const authorise = new URL(address);
  expect(authorise.searchParams.get("redirect_uri")).toBe("vorn://app/auth/callback");
  expect(authorise.searchParams.get("code_challenge_method")).toBe("S256");

  // The person approves in that browser, as an account the provider offers; it answers with the deep link.
  const added = await fetch(`${base()}/api/__test/idp/identities`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ email: OWNER.email }),
  });
  expect(added.status).toBe(201);
  const form = new URLSearchParams(authorise.searchParams);
  form.set("email", OWNER.email);
  form.set("action", "approve");
  const approval = await fetch(`${base()}/o/oauth2/v2/auth`, {
    method: "POST",
    headers: { "content-type": "application/x-www-form-urlencoded" },
    body: form.toString(),
    redirect: "manual",
  });
  const deepLink = approval.headers.get("location") ?? "";
  expect(deepLink.startsWith("vorn://app/auth/callback?")).toBe(true);

  // The operating system starts the program again with the link; the running window finishes the sign-in.
  expect(await secondLaunch(home, [deepLink])).toBe(0);
  await landedAt(`/c/${COMPANY}`);
  expect(await shell.execute<string | null>("return sessionStorage.getItem('google_oauth_pkce')")).toBeNull();
  expect(await shell.windowHandles()).toHaveLength(1);
});
