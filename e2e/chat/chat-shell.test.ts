// The same conversation inside the real shell window under Xvfb: the member's
// window shows what the owner writes, the member's reaction reaches the
// service, and the owner's edit shows up in the window.
import fs from "node:fs";
import { expect, test } from "@playwright/test";
import { useShellWindow } from "../desktop-bridge/shell-harness.js";
import { callAs, signInDemo, standInBase, type DemoSession } from "../support/demo-session.js";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const scope = { "X-Enterprise-Id": COMPANY };

const win = useShellWindow();

async function send(session: DemoSession, chatId: string | number, text: string) {
  const form = new FormData();
  form.append("content[text]", text);
  const answer = await fetch(`${standInBase()}/api/chats/${chatId}/messages`, { method: "POST", headers: { Authorization: `Bearer ${session.token}`, ...scope }, body: form });
  expect(answer.status).toBe(201);
  return ((await answer.json()) as { data: { id: string | number } }).data;
}

const rowHas = (text: string) =>
  win.shell.execute<boolean>(`return [...document.querySelectorAll('[data-slot="chat-message"]')].some((row) => row.textContent.includes(arguments[0]))`, [text]);

test("the member's shell window follows the conversation with the owner and sends a reaction", async ({}, info) => {
  expect((await fetch(`${standInBase()}/api/__test/reset`, { method: "POST" })).ok).toBe(true);
  const owner = await signInDemo("owner@demo.vorn.test");
  const member = await signInDemo("member@demo.vorn.test");
  const { body } = await callAs(owner, "GET", "/chats", { headers: scope });
  const direct = [...body.data.favorites, ...body.data.directs].find((chat: { name: string }) => chat.name === "Mariana Membro");

  await win.shell.execute(`localStorage.setItem("token", arguments[0]); localStorage.setItem("user", arguments[1]); location.assign(arguments[2]);`, [
    member.token,
    JSON.stringify(member.user),
    `/c/${COMPANY}/chat/${direct.id}/messages`,
  ]);
  await win.shell.waitFor(() => rowHas("Terminei a pesquisa com clientes"), "the seeded conversation", 60_000).catch(async (error: unknown) => {
    await win.shell.screenshot(15_000).then((png) => fs.writeFileSync(info.outputPath("chat-in-shell-waiting.png"), png), () => undefined);
    throw new Error(`${String(error)}; the page: ${await win.shell.describePage()}`);
  });
  // the window has joined the chat's channel before the owner writes
  await win.shell.waitFor(async () => {
    const answer = await fetch(`${standInBase()}/api/__test/push/subscribers?channel=${encodeURIComponent(`private-dev.chat.${direct.id}`)}`);
    return ((await answer.json()) as { socket_ids: string[] }).socket_ids.length > 0;
  }, "the chat's channel");

  const text = `Oi do navegador ${Date.now()}`;
  const sent = await send(owner, direct.id, text);
  await win.shell.waitFor(() => rowHas(text), "the owner's new message in the window", 30_000);

  // pointing at the message brings its hover bar
  const react = `const row = [...document.querySelectorAll('[data-slot="chat-message"]')].find((r) => r.textContent.includes(arguments[0]));
     row.dispatchEvent(new MouseEvent("mouseover", { bubbles: true }));
     const button = row.querySelector('button[aria-label="Reagir com 👍"]');
     if (button) button.click();
     return !!button;`;
  await win.shell.waitFor(() => win.shell.execute<boolean>(react, [text]), "the quick reaction of the hover bar");
  await win.shell.waitFor(async () => {
    const messages = (await callAs(owner, "GET", `/chats/${direct.id}/messages`, { headers: scope })).body.data.paginate.data;
    const reacted = messages.find((message: { id: string | number }) => String(message.id) === String(sent.id))?.reactions?.["👍"];
    return reacted?.some((entry: { id: number }) => entry.id === member.user.id);
  }, "the member's reaction at the service");

  const update = await callAs(owner, "PUT", `/chats/messages/${sent.id}`, { body: { content: { text: `${text} (editada)` } }, headers: scope });
  expect(update.status).toBe(200);
  await win.shell.waitFor(() => rowHas(`${text} (editada)`), "the owner's edit in the window", 30_000);
  fs.writeFileSync(info.outputPath("chat-in-shell.png"), await win.shell.screenshot());
});
