// Drives the real shell (build/vorn) under the X server of scripts/sandboxed.sh:
// a private home and session bus per launch, the window found with xdotool,
// the tray menu clicked through its D-Bus menu. Xvfb runs no tray host: the
// session's bus gets a stand-in watcher, which the shell waits for before it
// makes its tray icon.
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
/** Stand-ins for a desktop's tray host: a status-notifier watcher on the bus, an XEmbed tray on X11. */
const TRAY_HOSTS = {
  watcher: join(dirname(SHELL_BIN), "framework", "vorn_test_tray_watcher"),
  xembed: join(dirname(SHELL_BIN), "framework", "vorn_test_xembed_tray"),
};
export type TrayHostKind = keyof typeof TRAY_HOSTS;

export interface Session {
  home: string;
  env: NodeJS.ProcessEnv;
  /** Starts a stand-in tray host; resolves once it owns its bus name or X selection. */
  startTrayHost: (kind: TrayHostKind) => Promise<TrayHost>;
  /** Ends the bus and every process still running with the home (a shell a failed test left open). */
  stop: () => void;
}

export interface TrayHost {
  /** What the host was asked to show, one record per request: a watcher's registrations, a tray's docks. */
  requests: () => { call: string; sender?: string; window?: number }[];
}

/**
 * A private home folder and session bus for one or more launches; with `trayHost`
 * (the default) the stand-in status-notifier watcher already runs on the bus.
 */
export async function startSession({ trayHost = true } = {}): Promise<Session> {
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
  const hosts: ChildProcess[] = [];
  const startTrayHost = async (kind: TrayHostKind): Promise<TrayHost> => {
    const host = spawn(TRAY_HOSTS[kind], [], { env, stdio: ["ignore", "pipe", "inherit"] });
    hosts.push(host);
    const lines: { call: string; sender?: string; window?: number }[] = [];
    let pending = "";
    await new Promise<void>((ok, fail) => {
      host.stdout!.on("data", (chunk: Buffer) => {
        pending += chunk.toString();
        const complete = pending.split("\n");
        pending = complete.pop()!;
        for (const line of complete) if (line) lines.push(JSON.parse(line));
        if (lines.some((l) => l.call === "ready")) ok();
      });
      host.on("exit", () => fail(new Error(`${TRAY_HOSTS[kind]} ended`)));
    });
    return { requests: () => lines.filter((l) => l.call !== "ready") };
  };
  if (trayHost) await startTrayHost("watcher");
  return {
    home,
    env,
    startTrayHost,
    stop: () => {
      for (const host of hosts) host.kill();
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

/** The shell's connection on the session bus. */
async function shellBusName(session: Session, shell: Shell): Promise<string> {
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
  return owner;
}

export interface TrayItem {
  owner: string;
  /** The status-notifier item's object path, when the shell has made its tray icon. */
  path?: string;
  menuPath?: string;
}

/** Where the shell exports its tray icon and menu on the session bus, if it made them. */
export async function trayItem(session: Session, shell: Shell): Promise<TrayItem> {
  const owner = await shellBusName(session, shell);
  const tree = await run("gdbus", ["introspect", "--session", "--dest", owner, "--object-path", "/", "--recurse"], {
    env: session.env,
  });
  const path = tree.stdout.match(/node (\/org\/ayatana\/NotificationItem\/[^/\s]+)\s/)?.[1];
  const menuPath = tree.stdout.match(/node (\/org\/ayatana\/NotificationItem\/[^/\s]+\/Menu)/)?.[1];
  return { owner, path, menuPath };
}

/** A string property of the shell's status-notifier item. */
export async function trayItemProperty(session: Session, item: TrayItem, name: string): Promise<string> {
  const answer = await gdbus(session, [
    "--dest", item.owner, "--object-path", item.path!, "--method", "org.freedesktop.DBus.Properties.Get",
    "org.kde.StatusNotifierItem", name,
  ]);
  const value = answer.match(/^\(<'(.*)'>,\)$/m)?.[1];
  if (value === undefined) throw new Error(`${name} is not a string: ${answer}`);
  return value;
}

/** Clicks a tray menu item by its label through the tray's exported D-Bus menu. */
export async function clickTrayItem(session: Session, shell: Shell, label: string): Promise<void> {
  const { owner, menuPath } = await trayItem(session, shell);
  if (!menuPath) throw new Error("the tray exports no menu");
  const layout = await gdbus(session, [
    "--dest", owner, "--object-path", menuPath, "--method", "com.canonical.dbusmenu.GetLayout", "--", "0", "-1", "[]",
  ]);
  const item = [...layout.matchAll(/\((\d+), \{[^}]*'label': <'([^']*)'>/g)].find((m) => m[2] === label);
  if (!item) throw new Error(`no tray item ${label} in ${layout}`);
  await gdbus(session, [
    "--dest", owner, "--object-path", menuPath, "--method", "com.canonical.dbusmenu.Event",
    "--", item[1], "clicked", "<0>", "0",
  ]).catch(async (error: Error) => {
    // a shell that went away without answering tells why in its own output
    const ended = await Promise.race([shell.exited.then(() => true), new Promise((r) => setTimeout(() => r(false), 2_000))]);
    const how = ended ? `exit ${shell.process.exitCode ?? shell.process.signalCode}` : "still running";
    throw new Error(`${error.message}\nthe shell: ${how}\n${shell.output()}`);
  });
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
