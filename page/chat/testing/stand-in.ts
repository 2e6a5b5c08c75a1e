import { spawn, type ChildProcess } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");

export const DEMO_COMPANY_UUID = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
export const DEMO_PASSWORD = "Demo1234";

export interface StandIn {
  url: string;
  apiBase: string;
  signIn(email: string): Promise<{ token: string; userId: number }>;
  stop(): Promise<void>;
}

/** The stand-in service on a free port, in test mode, over a fresh database with the demo data. */
export async function startStandIn(): Promise<StandIn> {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-page-chat-"));
  const child: ChildProcess = spawn(
    path.join(root, "node_modules/.bin/tsx"),
    [path.join(root, "service/src/main.ts"), "--port", "0", "--db", path.join(dir, "t.sqlite"), "--test-mode", "--log-level", "silent"],
    { stdio: ["ignore", "pipe", "inherit"] },
  );
  const url = await new Promise<string>((resolve, reject) => {
    let seen = "";
    child.stdout!.on("data", (chunk: Buffer) => {
      seen += chunk.toString();
      const match = /listening on (http:\/\/\S+)/.exec(seen);
      if (match) resolve(match[1]!);
    });
    child.once("exit", (code) => reject(new Error(`stand-in exited with ${code}`)));
  });
  const apiBase = `${url}/api`;
  return {
    url,
    apiBase,
    async signIn(email) {
      const answer = await fetch(`${apiBase}/auth`, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ email, password: DEMO_PASSWORD }),
      });
      const body = (await answer.json()) as { token: string; user: { id: number } };
      return { token: body.token, userId: body.user.id };
    },
    async stop() {
      const exited = new Promise((resolve) => child.once("exit", resolve));
      child.kill("SIGTERM");
      await exited;
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}
