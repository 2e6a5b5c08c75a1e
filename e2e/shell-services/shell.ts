// Drives the real shell (build/vorn) under the X server of scripts/sandboxed.sh:
// a private home and session bus per launch, the window found with xdotool,
// the tray menu clicked through its D-Bus menu (no tray host runs here).
import { execFile, spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, readdirSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { displayRuntimeDir, endProcessesOfHome } from "../desktop-bridge/shell-harness.js";

const run = promisify(execFile);
const here = dirname(fileURLToPath(import.meta.url));
export const SHELL_BIN = process.env.VORN_SHELL_BIN ?? resolve(here, "../../build/vorn");

export interface Session {
  home: string;
  env: NodeJS.ProcessEnv;
  /** Ends the bus and every process still running with the home (a shell a failed test left open). */
  stop: () => void;
}

/** A private home folder and session bus for one or more launches. */
export async function startSession(): Promise<Session> {
  const home = mkdtempSync(join(tmpdir(), "vorn-shell-e2e-"));
  const runtime = displayRuntimeDir();
  const bus = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
    stdio: ["ignore", "pipe", "ignore"],
  });
  const address = await new Promise<string>((ok, fail) => {
    let text = "";
    bus.stdout!.on("data", (chunk: Buffer) => {
      text += chunk.toString();
      if (text.includes("\n")) ok(text.trim());
    });
    bus.on("exit", () => fail(new Error("dbus-daemon ended")));
  });
  const env: NodeJS.ProcessEnv = {
    ...process.env,
    HOME: home,
    XDG_RUNTIME_DIR: runtime,
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_CACHE_HOME: join(home, ".cache"),
    DBUS_SESSION_BUS_ADDRESS: address,
  };
  return {
    home,
    env,
    stop: () => {
      bus.kill();
      endProcessesOfHome(home);
    },
  };
}

export interface Shell {
  process: ChildProcess;
  exited: Promise<number | null>;
  output: () => string;
}

export function launch(session: Session, args: string[] = []): Shell {
  const child = spawn(SHELL_BIN, args, { env: session.env, stdio: ["ignore", "pipe", "pipe"] });
  let output = "";
  child.stdout!.on("data", (c: Buffer) => (output += c.toString()));
  child.stderr!.on("data", (c: Buffer) => (output += c.toString()));
  const exited = new Promise<number | null>((ok) => child.on("exit", (code) => ok(code)));
  return { process: child, exited, output: () => output };
}

export async function until<T>(what: string, probe: () => Promise<T | undefined>, tries = 150): Promise<T> {
  for (let i = 0; i < tries; i++) {
    const value = await probe().catch(() => undefined);
    if (value !== undefined) return value;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

/** The ids of the visible windows titled VORN. */
export async function visibleWindows(): Promise<string[]> {
  try {
    const { stdout } = await run("xdotool", ["search", "--onlyvisible", "--name", "^VORN$"]);
    return stdout.split("\n").filter(Boolean);
  } catch {
    return []; // xdotool exits 1 when nothing matches
  }
}

export async function allWindows(): Promise<string[]> {
  try {
    const { stdout } = await run("xdotool", ["search", "--name", "^VORN$"]);
    return stdout.split("\n").filter(Boolean);
  } catch {
    return [];
  }
}

/** Asks the window to close, as a window manager's close button does. */
export async function closeWindow(id: string): Promise<void> {
  await run("python3", [join(here, "close-window.py"), id]);
}

async function gdbus(session: Session, args: string[]): Promise<string> {
  const { stdout } = await run("gdbus", ["call", "--session", ...args], { env: session.env });
  return stdout;
}

/** Clicks a tray menu item by its label through the tray's exported D-Bus menu. */
export async function clickTrayItem(session: Session, shell: Shell, label: string): Promise<void> {
  const names = await gdbus(session, [
    "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
    "--method", "org.freedesktop.DBus.ListNames",
  ]);
  let owner: string | undefined;
  for (const name of names.match(/:1\.\d+/g) ?? []) {
    const pid = await gdbus(session, [
      "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
      "--method", "org.freedesktop.DBus.GetConnectionUnixProcessID", name,
    ]).catch(() => "");
    if (pid.includes(` ${shell.process.pid},`)) owner = name;
  }
  if (!owner) throw new Error("the shell has no session-bus connection");
  const tree = await run("gdbus", ["introspect", "--session", "--dest", owner, "--object-path", "/", "--recurse"], {
    env: session.env,
  });
  const menuPath = tree.stdout.match(/node (\/org\/ayatana\/NotificationItem\/[^/\s]+\/Menu)/)?.[1];
  if (!menuPath) throw new Error("the tray exports no menu");
  const layout = await gdbus(session, [
    "--dest", owner, "--object-path", menuPath, "--method", "com.canonical.dbusmenu.GetLayout", "--", "0", "-1", "[]",
  ]);
  const item = [...layout.matchAll(/\((\d+), \{[^}]*'label': <'([^']*)'>/g)].find((m) => m[2] === label);
  if (!item) throw new Error(`no tray item ${label} in ${layout}`);
  await gdbus(session, [
    "--dest", owner, "--object-path", menuPath, "--method", "com.canonical.dbusmenu.Event",
    "--", item[1], "clicked", "<0>", "0",
  ]);
}

/** Every file anywhere below `folder`. */
export function filesBelow(folder: string): string[] {
  const found: string[] = [];
  for (const entry of readdirSync(folder)) {
    const path = join(folder, entry);
    const info = statSync(path, { throwIfNoEntry: false });
    if (!info) continue;
    if (info.isDirectory()) found.push(...filesBelow(path));
    else found.push(path);
  }
  return found;
}

/** Files named `name` anywhere below `folder`. */
export function findFiles(folder: string, name: string): string[] {
  return filesBelow(folder).filter((path) => path.endsWith(`/${name}`));
}
