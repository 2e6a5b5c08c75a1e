// The outside support chat inside the real shell window: it runs in a
// sandboxed frame of its own origin, with no bridge object and no storage,
// and the window itself never shows that origin.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { expect, test } from "@playwright/test";
import { closeShellWindow, openShellWindow, requireShell, shellBinary, type ShellWindow } from "../desktop-bridge/shell-harness.js";
import { SHELL_STAND_IN_PORT, SHELL_STAND_IN_URL } from "../support/stand-in-url.js";

test.describe.configure({ mode: "serial", timeout: 120_000 });
requireShell(shellBinary, { automation: true });

const FRAME = "iframe[data-slot=support-widget-frame]";
const WIDGET_ORIGIN = `http://localhost:${SHELL_STAND_IN_PORT}`;
const window: Partial<ShellWindow> = {};

async function widgetScript(script: "served" | "absent") {
  const answer = await fetch(`${SHELL_STAND_IN_URL}/api/__test/support-widget`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ script }),
  });
  expect(answer.ok).toBe(true);
}

/** Every line of the shell's log files. */
function logLines(home: string): string[] {
  const files: string[] = [];
  const walk = (dir: string) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (full.includes(`${path.sep}logs${path.sep}`)) files.push(full);
    }
  };
  walk(home);
  return files.flatMap((file) => fs.readFileSync(file, "utf8").split("\n"));
}

test.beforeAll(async () => {
  test.setTimeout(120_000);
  await widgetScript("served");
  await openShellWindow(window);
});

test.afterAll(async () => {
  await closeShellWindow(window);
  await widgetScript("absent");
});

test("the chat sits in its sandboxed frame, told it runs on the desktop, with no bridge and no storage", async ({}, testInfo) => {
  const shell = window.shell!;
  const frame = await shell.waitFor(
    () =>
      shell.execute<{ src: string; sandbox: string | null; visible: boolean } | null>(`
        const frame = document.querySelector(${JSON.stringify(FRAME)});
        return frame && frame.style.visibility === "visible"
          ? { src: frame.src, sandbox: frame.getAttribute("sandbox"), visible: true }
          : null;`),
    "the support chat's frame to show",
    60_000,
  );
  expect(frame.sandbox).toBe("allow-scripts");
  expect(frame.src.startsWith(`${WIDGET_ORIGIN}/widget/frame.html#`)).toBe(true);
  // Nothing of the widget in the window's own document.
  expect(await shell.execute<number>("return document.querySelectorAll('script[src*=\"/widget/\"]').length")).toBe(0);
  expect(await shell.execute<boolean>("return 'SupportChatWidget' in window")).toBe(false);

  await shell.enterFrame(FRAME);
  try {
    const inside = await shell.waitFor(
      () =>
        shell.execute<{ context: unknown; bridge: string; marker: string; storage: string; origin: string } | null>(`
          const shown = document.querySelector("[data-testid=support-widget-context]");
          if (!shown) return null;
          let storage;
          try {
            localStorage.getItem("token");
            storage = "readable";
          } catch (error) {
            storage = error.name;
          }
          return { context: JSON.parse(shown.textContent), bridge: typeof window.__VORN_IPC__, marker: typeof window.isVornShell, storage, origin: String(self.origin) };`),
      "the fake chat's launcher",
    );
    expect(inside.context).toEqual({
      name: null,
      email: null,
      profile_picture: null,
      enterprise: null,
      role: null,
      autenticated: false,
      source: "vorn",
      device: "desktop",
    });
    expect(inside.bridge).toBe("undefined");
    expect(inside.marker).toBe("undefined");
    expect(inside.storage).toBe("SecurityError");
    expect(inside.origin).toBe("null");
  } finally {
    await shell.leaveFrame();
  }

  const ids = execFileSync("xdotool", ["search", "--onlyvisible", "--name", "^VORN$"], { encoding: "utf8" }).trim().split("\n");
  const shot = testInfo.outputPath("shell-support-chat.png");
  execFileSync("import", ["-window", ids[0]!, shot]);
  await testInfo.attach("support chat in the shell window", { path: shot, contentType: "image/png" });
});

test("the window itself never shows the chat's origin", async () => {
  const shell = window.shell!;
  const before = await shell.url();
  await shell.execute(`window.location.href = ${JSON.stringify(`${WIDGET_ORIGIN}/widget/frame.html`)};`);
  const line = await shell.waitFor(
    async () => logLines(window.home!.home).find((l) => l.includes(`[nav-guard] navegação bloqueada: ${WIDGET_ORIGIN}/widget/frame.html`)),
    "the guard's refusal in the log",
  );
  expect(line).toContain("app_lib");
  expect(await shell.url()).toBe(before);
  expect(await shell.execute<boolean>("return !!window.__VORN_IPC__")).toBe(true);
});
