// The page's side of the shell's badge and self-update, in Chromium with a
// recording stand-in for the shell's bridge: the labels the page sends to
// `set_dock_badge`, and the update pill and sign-in dialog against the
// stand-in's real release list.
import { expect as baseExpect, test, type BrowserContext, type Page } from "@playwright/test";
import { callStandInOk, companyApiAs as api, signInDemo, standInBase as base, useDemoSession, type DemoSession } from "../support/demo-session";
import { companyPageShown } from "../support/page-shown";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";

test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async ({ request }) => {
  await request.post(`${base()}/api/__test/reset`);
});

/**
 * A bridge like the shell's, answering every call: the store keeps values, the
 * updater offers `offer` (or nothing) and reports a download in two chunks.
 */
async function recordingBridge(context: BrowserContext, offer: string | null) {
  await context.addInitScript((version) => {
    const calls: { cmd: string; args: any }[] = [];
    const callbacks = new Map<number, (payload: unknown) => void>();
    const store = new Map<string, unknown>();
    let next = 1;
    (window as any).__shellCalls = calls;
    (window as any).__VORN_IPC__ = {
      metadata: { windowLabel: "main" },
      transformCallback(cb: (payload: unknown) => void) {
        const id = next++;
        callbacks.set(id, cb);
        return id;
      },
      unregisterCallback: (id: number) => callbacks.delete(id),
      runCallback: (id: number, payload: unknown) => callbacks.get(id)?.(payload),
      async invoke(cmd: string, args: any = {}) {
        calls.push({ cmd, args });
        switch (cmd) {
          case "plugin:store|load":
            return 1;
          case "plugin:store|get":
            return [store.get(args.key) ?? null, store.has(args.key)];
          case "plugin:store|set":
            store.set(args.key, args.value);
            return null;
          case "plugin:event|listen":
            return next++;
          case "notification_permission_status":
            return "granted";
          case "plugin:notification|is_permission_granted":
            return true;
          case "plugin:updater|check":
            return version ? { rid: 7, version, body: "Correções", currentVersion: "1.0.9" } : null;
          case "plugin:updater|download": {
            const send = (message: unknown) => callbacks.get(args.onEvent)?.(message);
            send({ event: "Started", data: { contentLength: 200 } });
            send({ event: "Progress", data: { chunkLength: 100 } });
            send({ event: "Progress", data: { chunkLength: 100 } });
            send({ event: "Finished" });
            return null;
          }
          case "open_native_url":
          case "send_chat_notification":
          case "play_notification_sound":
            return false;
          case "get_idle_seconds":
            return 0;
          default:
            return null;
        }
      },
    };
  }, offer);
}

const callsOf = (page: Page, cmd: string) => page.evaluate((name) => ((window as any).__shellCalls as { cmd: string; args: any }[]).filter((c) => c.cmd === name).map((c) => c.args), cmd);

async function readEverything(session: DemoSession) {
  const lists = (await api(session, "GET", "/chats/directories")).body.data;
  const chats = [...(Array.isArray(lists.favorites) ? lists.favorites : []), ...lists.channel, ...lists.environments, ...lists.directs, ...lists.connections];
  for (const chat of chats) {
    if (chat.unread_messages > 0 && chat.last_message) await api(session, "POST", `/chats/${chat.id}/messages/read`, { message_id: chat.last_message.id });
  }
}

async function send(from: DemoSession, chatId: number, text: string) {
  const form = new FormData();
  form.append("content[text]", text);
  const answer = await fetch(`${base()}/api/chats/${chatId}/messages`, { method: "POST", headers: { Authorization: `Bearer ${from.token}`, "X-Enterprise-Id": DEMO }, body: form });
  baseExpect(answer.status).toBe(201);
}

test("the badge is the direct unread count, or a dot for channel messages only", async ({ page, context }) => {
  await recordingBridge(context, null);
  const owner = await useDemoSession(context, "owner@demo.vorn.test");
  const member = await signInDemo("member@demo.vorn.test");
  await readEverything(owner);
  const general = (await api(member, "GET", "/chats/directories")).body.data;
  const channel = [...general.favorites, ...general.channel].find((c: any) => c.kind === "enterprise");
  await send(member, channel.id, "no canal");

  await page.goto(`/c/${DEMO}`);
  await companyPageShown(page);
  await expect.poll(async () => (await callsOf(page, "set_dock_badge")).at(-1)).toEqual({ label: "●" });

  const direct = (await api(member, "POST", "/chats/direct", { user_id: owner.user.id })).body.data;
  for (const text of ["um", "dois", "três"]) await send(member, direct.id, text);
  await expect.poll(async () => (await callsOf(page, "set_dock_badge")).at(-1)).toEqual({ label: "3" });
  // one call per new label, however often the chat map changes
  const labels = (await callsOf(page, "set_dock_badge")).map((c) => c.label);
  baseExpect(labels.filter((label, i) => label === labels[i - 1])).toEqual([]);
});

async function staffToken(): Promise<string> {
  return (await callStandInOk("POST", "/api/admin/auth/login", { body: { email: "owner@demo.vorn.test", password: "Demo1234" } })).token;
}

test("a normal release downloads, shows the pill and installs on its click", async ({ page, context }) => {
  await recordingBridge(context, "1.0.47");
  await useDemoSession(context, "owner@demo.vorn.test");
  await page.goto(`/c/${DEMO}`);
  const pill = page.locator('[data-slot="update-pill"]');
  await expect(pill).toContainText("Atualização 1.0.47");
  await expect(pill).toContainText("Clique para instalar");
  await page.screenshot({ path: "test-results/update-pill.png" });
  const [check] = await callsOf(page, "plugin:updater|check");
  baseExpect(check.headers["X-Vorn-Install-Id"]).toMatch(/^[0-9a-f-]{36}$/);
  baseExpect(await callsOf(page, "plugin:updater|install")).toEqual([]);
  await pill.click();
  await expect.poll(() => callsOf(page, "plugin:process|restart")).toHaveLength(1);
  baseExpect(await callsOf(page, "plugin:updater|install")).toEqual([{ rid: 7 }]);
});

test("a critical release installs and restarts without a click; the sign-in page's dialog cannot be dismissed", async ({ page, context }) => {
  const staff = await staffToken();
  const releases = (await callStandInOk("GET", "/api/admin/releases?per_page=50", { token: staff })).data as { id: number; version: string }[];
  const target = releases.find((r) => r.version === "1.0.47")!;
  await callStandInOk("PATCH", `/api/admin/releases/${target.id}`, { token: staff, body: { is_critical: true } });

  await recordingBridge(context, "1.0.47");
  await page.goto("/login");
  await expect.poll(() => callsOf(page, "plugin:process|restart")).toHaveLength(1);
  baseExpect(await callsOf(page, "plugin:updater|install")).toEqual([{ rid: 7 }]);
  const dialog = page.getByRole("dialog");
  await expect(dialog).toContainText("Atualizando...");
  await page.keyboard.press("Escape");
  await expect(dialog).toBeVisible();
  await page.screenshot({ path: "test-results/update-sign-in-dialog.png" });
});
