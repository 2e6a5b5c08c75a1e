import { spawn, type ChildProcess } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");

export interface StandInOptions {
  /** 0 (the default) picks a free port. */
  port?: number;
  /** The built page served at "/" (default page/dist). */
  pageDist?: string;
  /** Adds the /api/__test controls (default true). */
  testMode?: boolean;
  /** More of the service's flags (`--tls-cert FILE --tls-key FILE` answers over HTTPS). */
  args?: string[];
}

export interface StandIn {
  /** http(s)://127.0.0.1:{port}: the page at "/", the API at "/api", the push socket at "/app/{key}". */
  baseUrl: string;
  /** The forms host's own listener (the public forms). */
  formsUrl: string;
  stop(): Promise<void>;
}

/**
 * Starts the real stand-in service in its own process over a fresh temporary
 * database with the demo seed, and resolves once it listens.
 */
export async function startStandIn(options: StandInOptions = {}): Promise<StandIn> {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-e2e-service-"));
  const args = [
    path.join(root, "service", "src", "main.ts"),
    "--port",
    String(options.port ?? 0),
    "--db",
    path.join(dir, "e2e.sqlite"),
    "--page-dist",
    options.pageDist ?? path.join(root, "page", "dist"),
    "--log-level",
    "warn",
  ];
  if (options.testMode ?? true) args.push("--test-mode");
  args.push(...(options.args ?? []));
  // node itself with tsx's loader, not the tsx command: that command runs the service in a child of its own, and
  // the forced stop's SIGKILL ended the command only, leaving the service running (and busy) after its run
  const child = spawn(process.execPath, ["--import", "tsx", ...args], {
    cwd: root,
    stdio: ["ignore", "pipe", "pipe"],
  });
  const cleanup = () => fs.rmSync(dir, { recursive: true, force: true });
  try {
    const { baseUrl, formsUrl } = await listeningUrl(child);
    return { baseUrl, formsUrl, stop: () => stopProcess(child).finally(cleanup) };
  } catch (error) {
    await stopProcess(child);
    cleanup();
    throw error;
  }
}

function listeningUrl(child: ChildProcess): Promise<{ baseUrl: string; formsUrl: string }> {
  return new Promise((resolve, reject) => {
    let out = "";
    let err = "";
    // Several start at once (one per worker), each compiling the service first: a loaded machine needs long.
    const timer = setTimeout(() => reject(new Error(`the stand-in service did not start:\n${err}`)), 120_000);
    child.stdout?.on("data", (chunk: Buffer) => {
      out += chunk.toString();
      const match = /vorn-service listening on (https?:\/\/\S+)/.exec(out);
      const forms = /vorn-forms listening on (http:\/\/\S+)/.exec(out);
      if (match?.[1] && forms?.[1]) {
        clearTimeout(timer);
        resolve({ baseUrl: match[1], formsUrl: forms[1] });
      }
    });
    child.stderr?.on("data", (chunk: Buffer) => {
      err += chunk.toString();
      process.stderr.write(chunk);
    });
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`the stand-in service exited with status ${code}:\n${err}`));
    });
  });
}

function stopProcess(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    const force = setTimeout(() => child.kill("SIGKILL"), 5_000);
    child.once("exit", () => {
      clearTimeout(force);
      resolve();
    });
    child.kill("SIGTERM");
  });
}
