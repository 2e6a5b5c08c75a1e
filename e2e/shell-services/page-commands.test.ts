// The page inside the real shell window, driven through WebKit's driver: each
// native command answers its type, a foreign navigation is refused and logged
// with its secrets masked, and a second launch's link reaches the page.
import { expect, test } from "@playwright/test";
import { readFileSync } from "node:fs";
import { prependLink, requireShell } from "../desktop-bridge/shell-harness.js";
import { WebDriverSession } from "../desktop-bridge/webdriver.js";
import { filesBelow, launch, SHELL_BIN, startSession, until, type Session } from "./shell.js";

test.describe.configure({ mode: "serial" });
requireShell(SHELL_BIN, { automation: true });
test.setTimeout(90_000);

let session: Session;
let shell: WebDriverSession;

test.beforeAll(async () => {
  session = await startSession();
  shell = await WebDriverSession.start({ binary: SHELL_BIN, env: { ...session.env, VORN_AUTOMATION: "1" } });
  await shell.waitFor(() => shell.execute<boolean>("return !!window.__VORN_IPC__"), "the command bridge");
});

test.afterAll(async () => {
  await shell?.close();
  session?.stop();
});

/** The first line of the shell's logs holding `text`, once it is written. */
const guardWarning = (text: string) =>
  until("the warning in the log", async () => {
    const logs = filesBelow(session.home).filter((f) => f.includes("/logs/"));
    const lines = logs.map((f) => readFileSync(f, "utf8")).join("\n");
    return lines.split("\n").find((l) => l.includes(text));
  });

test("a page script gets the specified answer type from every native command", async () => {
  const answers = await shell.executeAsync<Record<string, string>>(`
    const done = arguments[arguments.length - 1];
    const calls = {
      set_dock_badge: [{ label: "2" }],
      set_nav_enabled: [{ back: true, forward: false }],
      open_native_url: [{ url: "spotify:track:1" }],
      reveal_in_file_manager: [{ path: "/nowhere/file.pdf" }],
      remove_delivered_notifications: [{ identifiers: ["a"] }],
      send_chat_notification: [{ title: "t", body: "b", route: "/c/1", identifier: "i", threadId: "x" }],
      set_titlebar_color: [{ r: 90, g: 24, b: 128, dark: false }],
      play_notification_sound: [],
      get_idle_seconds: [],
      notification_permission_status: [],
      request_native_notification_permission: [],
      set_dock_badge_bad: null,
    };
    const out = {};
    (async () => {
      for (const [name, args] of Object.entries(calls)) {
        if (args === null) continue;
        const value = await window.__VORN_IPC__.invoke(name, args[0]);
        out[name] = value === null ? "null" : typeof value + (typeof value === "string" ? ":" + value : "");
      }
      out.bad = await window.__VORN_IPC__.invoke("set_dock_badge", { label: 5 }).then(() => "resolved", (e) => String(e.message ?? e));
      out.unknown = await window.__VORN_IPC__.invoke("get_idle_Seconds").then(() => "resolved", (e) => String(e.message ?? e));
      done(out);
    })();
  `);
  expect(answers).toMatchObject({
    set_dock_badge: "null",
    set_nav_enabled: "null",
    open_native_url: "boolean",
    remove_delivered_notifications: "null",
    send_chat_notification: "boolean",
    set_titlebar_color: "null",
    play_notification_sound: "boolean",
    get_idle_seconds: "number",
    request_native_notification_permission: "boolean",
    bad: "invalid args `label` for command `set_dock_badge`: invalid type: integer `5`, expected a string",
    unknown: "Command get_idle_Seconds not found",
  });
  expect(answers.reveal_in_file_manager).toBe("boolean");
  expect(answers.notification_permission_status).toMatch(/^string:(granted|unsupported)$/);
});

test("navigating the web view to a foreign address is refused and logged", async () => {
  const before = await shell.execute<string>("return location.href");
  await shell.execute("location.href = 'https://foreign.example/cb?code=SECRET123#t=TOKEN'");
  const line = await guardWarning("[nav-guard] navegação bloqueada:");
  expect(line).toContain("https://foreign.example/cb?code=***#t=***");
  expect(line).not.toContain("SECRET123");
  expect(await shell.execute<string>("return location.href")).toBe(before);
});

test("a new window for a foreign address goes through the same guard and its log line", async () => {
  const before = await shell.execute<string>("return location.href");
  const handles = await shell.windowHandles();
  // A link to a new window that neither the page nor the shell's link script
  // takes (not http, mailto or tel), clicked as a user would.
  await prependLink(shell, { id: "e2e-popup", href: "ftp://popup.example/p?token=POPUP1", target: "_blank", text: "popup" });
  await shell.click("#e2e-popup");
  const line = await guardWarning("[nav-guard] navegação bloqueada: ftp://popup.example/");
  expect(line).toContain("ftp://popup.example/p?token=***");
  expect(line).not.toContain("POPUP1");
  expect(await shell.windowHandles()).toEqual(handles);
  expect(await shell.execute<string>("return location.href")).toBe(before);
});

test("a second launch's vorn link reaches the page as deep-link://new-url", async () => {
  await shell.execute(`
    window.__links = [];
    const handler = window.__VORN_IPC__.transformCallback((event) => window.__links.push(event.payload));
    return window.__VORN_IPC__.invoke("plugin:event|listen", { event: "deep-link://new-url", handler });
  `);
  const second = launch(session, ["vorn://app/c/1"]);
  expect(await second.exited).toBe(0);
  const links = await shell.waitFor(
    () => shell.execute<string[][]>("return window.__links.length ? window.__links : null"),
    "the deep-link event",
  );
  expect(links).toEqual([["vorn://app/c/1"]]);
});
