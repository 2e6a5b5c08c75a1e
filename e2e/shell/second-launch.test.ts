// A second launch that arrives while the first instance is still starting:
// it hands its link over and ends, and the first one keeps running and opens
// its window on the link.
import fs from "node:fs";
import path from "node:path";
import { expect, test } from "@playwright/test";
import {
  makeShellHome,
  requireShell,
  secondLaunch,
  shellBinary,
  startShell,
  type ShellHome,
} from "../desktop-bridge/shell-harness.js";
import type { WebDriverSession } from "../desktop-bridge/webdriver.js";

// The window and the web process start slowly on a busy machine; nothing here measures speed.
test.describe.configure({ mode: "serial", timeout: 120_000 });
requireShell(shellBinary, { automation: true });

let home: ShellHome | undefined;
let shell: WebDriverSession | undefined;

test.afterAll(async () => {
  await shell?.close();
  home?.remove();
});

test("a link handed over while the first instance starts reaches its window", async () => {
  home = makeShellHome();
  const started = home;
  const uuid = "3b2f7c1e-9d4a-4f6b-8e2c-5a1d0b9c8e7f";
  const socket = path.join(started.env.XDG_RUNTIME_DIR!, "com.vorn.client", "single-instance.sock");
  // The runtime folder is the display's: an instance ended earlier may have
  // left its socket there, which would look like this one's listener.
  fs.rmSync(socket, { force: true });
  let windowUp = false;
  const starting = startShell(started).finally(() => {
    windowUp = true;
  });
  // The listener exists from the first service on, before any window: the
  // second launch goes as soon as it appears.
  const handedOver = (async () => {
    while (!fs.existsSync(socket)) {
      if (windowUp) throw new Error("the shell started without its single-instance socket");
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
    return secondLaunch(started, [`vorn://app/c/${uuid}`]);
  })();
  shell = await starting;
  expect(await handedOver).toBe(0);
  const session = shell;
  const landed = await session.waitFor(async () => {
    const url = new URL(await session.url());
    const at = url.pathname + url.search;
    // Signed out, the sign-in gate keeps the target as the redirect.
    return at === `/c/${uuid}` || at === `/login?redirect=${encodeURIComponent(`/c/${uuid}`)}` ? at : null;
  }, "the deep link's route");
  expect(landed).toContain(uuid);
  expect(await session.windowHandles()).toHaveLength(1);
});
