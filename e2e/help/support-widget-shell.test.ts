// The support chat inside the real shell window under Xvfb: it sits in a
// sandboxed frame of its own origin with the desktop context, the frame has no
// bridge to the shell and no storage of the page, and the window stays on the
// page with no refusal logged by its navigation guard.
import fs from "node:fs";
import { expect, test } from "@playwright/test";
import { shellLog, useShellWindow } from "../desktop-bridge/shell-harness.js";
import { signInDemo } from "../support/demo-session.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const FRAME = 'iframe[data-slot="support-widget-frame"]';

const win = useShellWindow();

test("the support chat sits in a sandboxed frame of its own origin, with the desktop context and nothing of the page", async ({}, info) => {
  const manager = await signInDemo("manager@demo.vorn.test");
  await win.shell.execute(`localStorage.setItem("token", arguments[0]); localStorage.setItem("user", arguments[1]); location.assign(arguments[2]);`, [
    manager.token,
    JSON.stringify(manager.user),
    `/c/${DEMO}/help`,
  ]);

  // the frame shows itself once the chat's document has answered; the page left behind
  // has a frame of its own, so the help page's document is waited for first
  const frame = await win.shell.waitFor(
    () =>
      win.shell.execute<{ src: string; sandbox: string | null; visible: boolean } | null>(
        `if (!location.pathname.endsWith("/help")) return null;
         const frame = document.querySelector(arguments[0]);
         return frame && { src: frame.src, sandbox: frame.getAttribute("sandbox"), visible: frame.style.visibility === "" };`,
        [FRAME],
      ).then((found) => (found?.visible ? found : null)),
    "the chat's frame to show",
    60_000,
  );
  expect(frame.sandbox).toBe("allow-scripts");
  expect(new URL(frame.src).origin).toBe("http://localhost:8787");
  // the app's own document runs no script of the chat
  expect(await win.shell.execute<number>(`return document.querySelectorAll('script[src*="/widget/"]').length`)).toBe(0);

  await win.shell.switchToFrame(FRAME);
  const inside = await win.shell.waitFor(
    () =>
      win.shell.execute<{ context: string | null; bridge: boolean; shellFlag: boolean; storage: string } | null>(
        `const launcher = document.querySelector('[data-slot="support-launcher"]');
         const context = launcher && launcher.getAttribute("data-context");
         // the context follows the page: the company comes once the page has loaded it
         if (!context || context === "sem contexto" || JSON.parse(context).enterprise === null) return null;
         let storage = "read";
         try { window.localStorage.getItem("token"); } catch (error) { storage = error.name; }
         return { context, bridge: "__VORN_IPC__" in window, shellFlag: "isVornShell" in window, storage };`,
      ),
    "the chat's launcher with the signed-in context in the company",
  );
  await win.shell.switchToFrame(null);

  expect(JSON.parse(inside.context!)).toMatchObject({ autenticated: true, source: "vorn", device: "desktop", enterprise: "Demo" });
  expect(inside.context).toContain(manager.user.name);
  expect(inside.context).not.toContain(manager.token);
  expect(inside.bridge).toBe(false);
  expect(inside.shellFlag).toBe(false);
  expect(inside.storage).toBe("SecurityError");

  // the window itself never left the page, and the guard refused nothing
  expect(await win.shell.url()).toBe(`app://localhost/c/${DEMO}/help`);
  expect(shellLog(win.home)).not.toContain("navegação bloqueada");
  await win.shell.waitFor(() => win.shell.execute<boolean>(`return document.body.innerText.includes("Como podemos ajudar?")`), "the help page");
  fs.writeFileSync(info.outputPath("support-chat-in-shell.png"), await win.shell.screenshot());
});
