// The real shell under Xvfb, in a home folder of its own, with a stand-in for
// the system opener that records what it was asked to open.
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { test } from "@playwright/test";
import { build } from "esbuild";
import { useShellStandIn } from "../support/stand-in-url.js";
import { WebDriverSession } from "./webdriver.js";

// The shell's page calls the service address compiled into it.
useShellStandIn();

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
// VORN_E2E_SHELL points at another build of the shell.
export const shellBinary = process.env.VORN_E2E_SHELL ?? path.join(root, "build", "vorn");

/** The shell's test setting that lets WebKit's driver control its window. */
export const AUTOMATION_SETTING = "VORN_AUTOMATION";

function onPath(program: string): boolean {
  return (process.env.PATH ?? "")
    .split(path.delimiter)
    .some((dir) => dir !== "" && fs.existsSync(path.join(dir, program)));
}

/** What the shell's end-to-end tests need and this machine lacks; empty when all is there. */
export function missingForShell(binary: string, needs: { automation: boolean }): string[] {
  const missing: string[] = [];
  if (!fs.existsSync(binary)) missing.push(`${binary} (built by \`make build\`)`);
  if (!process.env.DISPLAY) missing.push("an X display (scripts/sandboxed.sh starts one)");
  if (needs.automation) {
    if (fs.existsSync(binary) && !fs.readFileSync(binary).includes(AUTOMATION_SETTING)) {
      missing.push(`the ${AUTOMATION_SETTING} switch in this build of the shell`);
    }
    if (!onPath("WebKitWebDriver")) missing.push("WebKit's driver (WebKitWebDriver)");
  }
  return missing;
}

/**
 * Fails the calling file when the shell cannot run here (no binary, display
 * or driver), naming what is missing: a missing piece never passes as green.
 * `make test-e2e` builds the shell and runs under Xvfb, so all are there.
 */
export function requireShell(binary: string, needs: { automation: boolean }): void {
  const missing = missingForShell(binary, needs);
  if (missing.length > 0) throw new Error(`the shell's end-to-end tests need ${missing.join(", ")}`);
}

/** Whether this build of the shell knows the automation setting at all. */
export function shellAllowsAutomation(): boolean {
  return fs.existsSync(shellBinary) && fs.readFileSync(shellBinary).includes(AUTOMATION_SETTING);
}

export interface ShellHome {
  home: string;
  openLog: string;
  env: NodeJS.ProcessEnv;
  /** What the system opener received, one call per line. */
  opened(): string[];
  remove(): void;
}

/**
 * Makes a folder below the home and records it as if the user had chosen it in
 * the shell's folder dialog (the shell writes downloads only into folders the
 * user chose). Call before the shell starts.
 */
export function chooseFolder(home: ShellHome, name: string, identifier = "com.vorn.client"): string {
  const folder = path.join(home.home, name);
  fs.mkdirSync(folder, { recursive: true });
  const config = path.join(home.env.XDG_CONFIG_HOME!, identifier);
  fs.mkdirSync(config, { recursive: true });
  fs.writeFileSync(path.join(config, "file-grants.json"), JSON.stringify({ folders: [fs.realpathSync(folder)] }));
  return folder;
}

/** The ids of the processes running with this home (the shell and its web processes). */
function processesOfHome(home: string): number[] {
  const marker = `HOME=${home}\0`;
  const found: number[] = [];
  for (const entry of fs.readdirSync("/proc")) {
    const pid = Number(entry);
    if (!Number.isInteger(pid) || pid === process.pid) continue;
    try {
      if (fs.readFileSync(`/proc/${pid}/environ`, "latin1").includes(marker)) found.push(pid);
    } catch {
      // gone, or not ours to read
    }
  }
  return found;
}

/**
 * Ends what still runs with this home (by id) and waits until it has gone: a
 * shell left running holds the single-instance socket of the display's
 * runtime folder, so the next launch would hand its start over to it and exit.
 */
export function endProcessesOfHome(home: string): void {
  for (let round = 0; round < 100; round++) {
    const left = processesOfHome(home);
    if (left.length === 0) return;
    for (const pid of left) {
      try {
        process.kill(pid, round < 50 ? "SIGTERM" : "SIGKILL");
      } catch {
        // already gone
      }
    }
    execFileSync("sleep", ["0.1"]);
  }
}

/**
 * The runtime folder of this X display, one for every launch on it as a
 * desktop session has. Once a window has started the display's accessibility
 * bus, WebKit's sandbox binds that bus's folder below the runtime folder: a
 * fresh runtime folder per launch lacks it and the web process never starts.
 */
export function displayRuntimeDir(): string {
  const display = (process.env.DISPLAY ?? "none").replace(/[^A-Za-z0-9]/g, "_");
  const dir = path.join(os.tmpdir(), `vorn-runtime-${os.userInfo().uid}-display${display}`);
  fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
  return dir;
}

/** What the shell has written to its log file so far (empty before it has). */
export function shellLog(home: ShellHome, identifier = "com.vorn.client"): string {
  const file = path.join(home.env.XDG_DATA_HOME!, identifier, "logs", "Vorn.log");
  return fs.existsSync(file) ? fs.readFileSync(file, "utf8") : "";
}

/** The log's last lines, for a failure's message: what the page and the shell said last. */
export const shellLogTail = (home: ShellHome, lines = 40) => shellLog(home).trimEnd().split("\n").slice(-lines).join("\n");

export function makeShellHome(): ShellHome {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-e2e-home-"));
  const runtime = displayRuntimeDir();
  const bin = path.join(home, "bin");
  fs.mkdirSync(bin);
  fs.mkdirSync(path.join(home, "Downloads"));
  const openLog = path.join(home, "opened.txt");
  fs.writeFileSync(path.join(bin, "xdg-open"), `#!/bin/sh\nprintf '%s\\n' "$*" >> "${openLog}"\n`, { mode: 0o755 });
  // A session bus of this home's own: without one, GTK autolaunches a bus tied
  // to the X display that outlives the shell and hangs the next one's start.
  const [busAddress = "", busPid = ""] = execFileSync(
    "dbus-daemon",
    ["--session", "--fork", "--print-address=1", "--print-pid=1"],
    { encoding: "utf8" },
  )
    .trim()
    .split("\n");
  const env: NodeJS.ProcessEnv = {
    ...process.env,
    DBUS_SESSION_BUS_ADDRESS: busAddress,
    HOME: home,
    XDG_RUNTIME_DIR: runtime,
    XDG_CONFIG_HOME: path.join(home, "config"),
    XDG_DATA_HOME: path.join(home, "data"),
    XDG_CACHE_HOME: path.join(home, "cache"),
    PATH: `${bin}:${process.env.PATH ?? ""}`,
    [AUTOMATION_SETTING]: "1",
  };
  return {
    home,
    openLog,
    env,
    opened: () => (fs.existsSync(openLog) ? fs.readFileSync(openLog, "utf8").split("\n").filter(Boolean) : []),
    remove: () => {
      try {
        process.kill(Number(busPid));
      } catch {
        // already gone
      }
      // An ending shell still writes its state files (window state, web view
      // caches): the folder goes once nothing of it runs any more.
      endProcessesOfHome(home);
      fs.rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  };
}

export function startShell(home: ShellHome, binary = shellBinary): Promise<WebDriverSession> {
  return WebDriverSession.start({ binary, env: home.env });
}

/** Waits until the shell's page has loaded and drawn its root. */
export async function pageRendered(shell: WebDriverSession, timeoutMs?: number): Promise<void> {
  await shell
    .waitFor(
      () => shell.execute<boolean>("return document.readyState === 'complete' && !!document.querySelector('#root > *')"),
      "the page to render",
      timeoutMs,
    )
    .catch(async (error: unknown) => {
      // Where the page stood says which part held it: the document, its scripts or the first render.
      throw new Error(`${String(error)}; the page: ${await shell.describePage()}`);
    });
}

/** Closes a window `openShellWindow` opened (or what of it came up) and removes its home. */
export async function closeShellWindow(window: Partial<ShellWindow>): Promise<void> {
  await window.shell?.close();
  window.home?.remove();
}

export interface ShellWindow {
  home: ShellHome;
  shell: WebDriverSession;
}

/**
 * A shell window in a home of its own, its page drawn, for tests of the page
 * against the stand-in. The test's network namespace has no default route, so
 * GLib (and with it the web view) would call the machine offline and the page
 * would hold its queries: GLib's plain monitor takes the network as there.
 * `beforeStart` gets the home before the shell starts (a service on its
 * session bus). What was started is ended again when the window fails to come.
 */
export async function openShellWindow(
  window: Partial<ShellWindow>,
  options: { beforeStart?: (home: ShellHome) => Promise<void>; binary?: string } = {},
): Promise<ShellWindow> {
  for (let start = 1; ; start += 1) {
    // Filled as each part comes up, so a hook abandoned on its timeout still
    // leaves the caller what to close: a shell left running holds the tray,
    // the presence port and the single-instance lock for the tests after it.
    const home = makeShellHome();
    home.env.GIO_USE_NETWORK_MONITOR = "base";
    window.home = home;
    try {
      await options.beforeStart?.(home);
      window.shell = await startShell(home, options.binary);
      await pageRendered(window.shell, 60_000);
      return { home, shell: window.shell };
    } catch (error) {
      // the log goes with the home: what it said is read first
      const said = shellLogTail(home);
      await closeShellWindow(window);
      delete window.shell;
      delete window.home;
      // WebDriver's session now and then dies as the window starts, with the shell and its
      // page running on (the cause is not known): that start is made once more, and said
      if (start === 1 && String(error).includes("invalid session id")) {
        console.error(`the WebDriver session died before the window's first render; starting the window again\n${said}`);
        continue;
      }
      throw new Error(`${String(error)}\nthe shell's log:\n${said}`);
    }
  }
}

/**
 * One shell window for the calling file's tests, which run in order in it:
 * opened (as `openShellWindow` does, with its options) before the first and
 * closed after the last. The file fails when the shell cannot run here. Its
 * `shell` and `home` are there once the tests run.
 */
export function useShellWindow(options: Parameters<typeof openShellWindow>[1] = {}): ShellWindow {
  // the window and its web process start slowly on a busy machine; nothing here measures speed
  test.describe.configure({ mode: "serial", timeout: 180_000 });
  requireShell(options.binary ?? shellBinary, { automation: true });
  const opened: Partial<ShellWindow> = {};
  test.beforeAll(async () => {
    // the window's first start on a fresh machine takes longer than a hook's usual limit
    test.setTimeout(120_000);
    await openShellWindow(opened, options);
  });
  test.afterAll(() => closeShellWindow(opened));
  const part = <K extends keyof ShellWindow>(key: K): ShellWindow[K] => {
    const value = opened[key];
    if (!value) throw new Error(`the shell window's ${key} is there only once its tests run`);
    return value;
  };
  return {
    get home() {
      return part("home");
    },
    get shell() {
      return part("shell");
    },
  };
}

/** Puts a link at the top of the page's body, for the test to click as a person would. */
export async function prependLink(shell: WebDriverSession, link: { id: string; href: string; text: string; target?: string }): Promise<void> {
  await shell.execute(
    `const [link] = arguments;
     const a = document.createElement("a");
     a.id = link.id;
     a.href = link.href;
     if (link.target) a.target = link.target;
     a.textContent = link.text;
     document.body.prepend(a);`,
    [link],
  );
}

/** Starts a second instance with arguments; it hands them over and exits. */
export function secondLaunch(home: ShellHome, args: string[]): Promise<number | null> {
  return new Promise((resolve, reject) => {
    const child = spawn(shellBinary, args, { env: home.env, stdio: "ignore" });
    child.once("error", reject);
    child.once("exit", (code) => resolve(code));
  });
}

/**
 * The page's own desktop-bridge modules, bundled for running inside the shell
 * page (the embedded build keeps them private): `window.vornBridge`.
 */
export async function pageBridgeScript(): Promise<string> {
  const result = await build({
    stdin: {
      contents: `
        export { isDesktop, hasShellBridge } from "./desktop-bridge/desktop-bridge";
        export { downloadFile, getDownloadFolder, setDownloadFolder } from "./desktop-bridge/downloads";
      `,
      resolveDir: path.join(root, "page"),
      loader: "ts",
    },
    bundle: true,
    write: false,
    format: "iife",
    globalName: "vornBridge",
    platform: "browser",
    target: "es2022",
    define: { "import.meta.env": "{}" },
    logLevel: "silent",
  });
  return `${result.outputFiles[0]!.text}\nwindow.vornBridge = vornBridge;`;
}
