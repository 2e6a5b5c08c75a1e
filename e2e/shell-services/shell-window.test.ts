import { expect, test } from "@playwright/test";
import { requireShell } from "../desktop-bridge/shell-harness.js";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import {
  allWindows,
  clickTrayItem,
  closeWindow,
  findFiles,
  launch,
  SHELL_BIN,
  startSession,
  trayItem,
  trayItemProperty,
  until,
  visibleWindows,
  type Session,
  type TrayHost,
  type TrayHostKind,
} from "./shell.js";

type TrayRequest = ReturnType<TrayHost["requests"]>[number];

// The real window needs the X server that scripts/sandboxed.sh provides.
requireShell(SHELL_BIN, { automation: false });
test.setTimeout(60_000);

let session: Session;
test.beforeEach(async () => {
  session = await startSession();
});
test.afterEach(() => session.stop());

test("closing hides the window, the tray brings it back and Sair ends with 0", async () => {
  const shell = launch(session);
  const [window] = await until("the window", async () => {
    const shown = await visibleWindows();
    return shown.length ? shown : undefined;
  });

  await closeWindow(window!);
  await until("the window to hide", async () => ((await visibleWindows()).length === 0 ? true : undefined));
  expect(shell.process.exitCode).toBeNull();
  expect(await allWindows()).toContain(window);

  await until("the tray", async () => clickTrayItem(session, shell, "Abrir Vorn").then(() => true));
  await until("the window to come back", async () => ((await visibleWindows()).includes(window!) ? true : undefined));

  await clickTrayItem(session, shell, "Sair");
  expect(await shell.exited).toBe(0);
  expect(existsSync(join(session.env.XDG_RUNTIME_DIR!, `vorn-tray-${shell.process.pid}`))).toBe(false);
  const [stateFile] = findFiles(session.home, ".window-state.json");
  expect(stateFile, shell.output()).toBeTruthy();
  const state = JSON.parse(readFileSync(stateFile!, "utf8"));
  expect(Object.keys(state.main)).toEqual([
    "width", "height", "x", "y", "prev_x", "prev_y", "maximized", "visible", "decorated", "fullscreen",
  ]);
});

test("a second launch with a vorn link brings the hidden window back and exits 0", async () => {
  const shell = launch(session);
  const [window] = await until("the window", async () => {
    const shown = await visibleWindows();
    return shown.length ? shown : undefined;
  });
  await closeWindow(window!);
  await until("the window to hide", async () => ((await visibleWindows()).length === 0 ? true : undefined));

  const second = launch(session, ["vorn://app/c/1"]);
  expect(await second.exited).toBe(0);
  await until("the window to come back", async () => ((await visibleWindows()).includes(window!) ? true : undefined));
  expect(await visibleWindows()).toEqual([window]);

  await clickTrayItem(session, shell, "Sair");
  expect(await shell.exited).toBe(0);
});

test("the presence probe answers ok on 127.0.0.1:49200", async () => {
  const shell = launch(session);
  const body = await until("the probe", async () => {
    const answer = await fetch("http://127.0.0.1:49200/ping");
    expect(answer.status).toBe(200);
    expect(answer.headers.get("access-control-allow-origin")).toBe("*");
    return answer.text();
  });
  expect(body).toBe("ok");
  await clickTrayItem(session, shell, "Sair");
  expect(await shell.exited).toBe(0);
});

// The X11 tray gets the indicator library's own fallback icon, which asks it to dock.
const hosts: { kind: TrayHostKind; shown: (requests: TrayRequest[], shell: string) => boolean }[] = [
  {
    kind: "watcher",
    shown: (requests, shell) => requests.some((r) => r.call === "RegisterStatusNotifierItem" && r.sender === shell),
  },
  { kind: "xembed", shown: (requests) => requests.some((r) => r.call === "dock") },
];
for (const { kind, shown } of hosts) {
  test(`without a tray host the shell makes no tray icon, and makes it whole once a ${kind} host appears`, async () => {
    session.stop();
    session = await startSession({ trayHost: false });
    const shell = launch(session);
    await until("the window", async () => ((await visibleWindows()).length ? true : undefined));
    const folder = join(session.env.XDG_RUNTIME_DIR!, `vorn-tray-${shell.process.pid}`);
    expect(await trayItem(session, shell)).toEqual({ owner: expect.any(String) });
    expect(existsSync(folder)).toBe(false);

    const host = await session.startTrayHost(kind);
    const item = await until("the tray icon", async () => {
      const found = await trayItem(session, shell);
      return shown(host.requests(), found.owner) && found.path ? found : undefined;
    });
    expect(await trayItemProperty(session, item, "Title")).toBe("Vorn");
    expect(await trayItemProperty(session, item, "Status")).toBe("Active");
    expect(await trayItemProperty(session, item, "IconThemePath")).toBe(folder);
    const icon = await trayItemProperty(session, item, "IconName");
    expect(existsSync(join(folder, `${icon}.png`))).toBe(true);

    await clickTrayItem(session, shell, "Sair");
    expect(await shell.exited).toBe(0);
    expect(existsSync(folder)).toBe(false);
  });
}
