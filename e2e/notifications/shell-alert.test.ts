// Inside the real shell window under Xvfb, a chat mention's alert goes through
// the desktop's notification service: a notification server of the test's own
// on the window's private session bus records what the shell asked it to show.
import { spawn, type ChildProcess } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { expect, test } from "@playwright/test";
import { root, useShellWindow, type ShellHome } from "../desktop-bridge/shell-harness.js";
import { callAs, signInDemo, standInBase, type DemoSession } from "../support/demo-session.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const SERVER = path.join(root, "build", "framework", "vorn_test_notification_server");

if (!fs.existsSync(SERVER)) throw new Error(`the shell's alert test needs ${SERVER} (built by \`make native\`)`);

interface Shown {
  call: string;
  summary?: string;
  body?: string;
}

let server: ChildProcess;
const shown: Shown[] = [];

const win = useShellWindow({
  // the notification server listens on the window's session bus before the shell starts
  beforeStart: async (shellHome: ShellHome) => {
    server = spawn(SERVER, [], { env: shellHome.env, stdio: ["ignore", "pipe", "inherit"] });
    let pending = "";
    server.stdout!.on("data", (chunk: Buffer) => {
      pending += chunk.toString();
      const lines = pending.split("\n");
      pending = lines.pop()!;
      for (const line of lines) if (line) shown.push(JSON.parse(line) as Shown);
    });
    await expect.poll(() => shown.some((s) => s.call === "ready")).toBe(true);
  },
});

test.afterAll(() => {
  server?.kill();
});

async function subscribers(channel: string): Promise<number> {
  const answer = await fetch(`${standInBase()}/api/__test/push/subscribers?channel=${encodeURIComponent(channel)}`);
  return ((await answer.json()) as { socket_ids: string[] }).socket_ids.length;
}

async function mention(from: DemoSession, to: DemoSession, text: string) {
  const lists = (await callAs(from, "GET", "/chats/directories", { headers: { "X-Enterprise-Id": DEMO } })).body.data;
  const general = [...lists.favorites, ...lists.channel, ...lists.environments].find((c: { kind: string }) => c.kind === "enterprise");
  const form = new FormData();
  form.append("content[text]", text);
  form.append("content[mentions][]", String(to.user.id));
  const answer = await fetch(`${standInBase()}/api/chats/${general.id}/messages`, {
    method: "POST",
    headers: { Authorization: `Bearer ${from.token}`, "X-Enterprise-Id": DEMO },
    body: form,
  });
  expect(answer.status).toBe(201);
  return general as { id: number; name: string };
}

test("a mention in a chat the person is not reading shows through the desktop's notification service", async () => {
  await fetch(`${standInBase()}/api/__test/reset`, { method: "POST" });
  const owner = await signInDemo("owner@demo.vorn.test");
  const manager = await signInDemo("manager@demo.vorn.test");
  const company = (await callAs(owner, "GET", `/enterprise/${DEMO}/uuid`)).body.enterprise.id as number;
  await win.shell.execute(
    `localStorage.setItem("token", arguments[0]); localStorage.setItem("user", arguments[1]); location.assign(arguments[2]);`,
    [owner.token, JSON.stringify(owner.user), `/c/${DEMO}`],
  );
  await win.shell.waitFor(
    () => win.shell.execute<boolean>(`return document.querySelector('[data-slot="sidebar-company-name"]')?.textContent === "Demo"`),
    "the company's frame",
    60_000,
  );
  await expect.poll(() => subscribers(`private-enterprise.${company}.user.${owner.user.id}`), { timeout: 30_000 }).toBeGreaterThan(0);

  const chat = await mention(manager, owner, "@Olívia Dono o roteiro está pronto?");
  await expect
    .poll(() => shown.filter((s) => s.call === "Notify").map(({ summary, body }) => ({ summary, body })), { timeout: 30_000 })
    .toEqual([{ summary: `Empresa · ${chat.name}`, body: "Marcos Gerente: @Olívia Dono o roteiro está pronto?" }]);
});
