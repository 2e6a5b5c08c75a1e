// The application icon's badge inside the real shell window under Xvfb. This
// desktop has no dock to show it on, so the shell logs each change of its
// label: "●" while only a channel has unread messages, then the count of
// direct ones once they come.
import { expect, test } from "@playwright/test";
import { shellLog, useShellWindow } from "../desktop-bridge/shell-harness.js";
import { companyApiAs as api, signInDemo, standInBase as base, type DemoSession } from "../support/demo-session.js";

const DEMO = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";

const win = useShellWindow();

async function chatsOf(session: DemoSession) {
  const lists = (await api(session, "GET", "/chats/directories")).body.data;
  return [...(Array.isArray(lists.favorites) ? lists.favorites : []), ...lists.channel, ...lists.environments, ...lists.directs, ...lists.connections];
}

/** Marks every chat of the person read, so the badge that follows is the test's own. */
async function readEverything(session: DemoSession) {
  for (const chat of await chatsOf(session)) {
    if (chat.unread_messages > 0 && chat.last_message) await api(session, "POST", `/chats/${chat.id}/messages/read`, { message_id: chat.last_message.id });
  }
}

async function post(from: DemoSession, chatId: string | number, text: string) {
  const form = new FormData();
  form.append("content[text]", text);
  const answer = await fetch(`${base()}/api/chats/${chatId}/messages`, { method: "POST", headers: { Authorization: `Bearer ${from.token}`, "X-Enterprise-Id": DEMO }, body: form });
  expect(answer.status).toBe(201);
}

/** The badge labels the shell has logged, in order. */
const loggedBadges = () => [...shellLog(win.home).matchAll(/\bset_dock_badge (.*)$/gm)].map((match) => match[1]);

const badgeLogged = (label: string) =>
  win.shell.waitFor(async () => loggedBadges().at(-1) === JSON.stringify(label), `set_dock_badge ${JSON.stringify(label)} in the shell's log`, 60_000).catch((error: unknown) => {
    throw new Error(`${String(error)}; logged so far: ${JSON.stringify(loggedBadges())}`);
  });

test("the shell logs the badge: a dot for channel messages only, then three for three direct ones", async () => {
  expect((await fetch(`${base()}/api/__test/reset`, { method: "POST" })).ok).toBe(true);
  const owner = await signInDemo("owner@demo.vorn.test");
  const manager = await signInDemo("manager@demo.vorn.test");
  const member = await signInDemo("member@demo.vorn.test");
  await readEverything(owner);
  const leadership = (await chatsOf(owner)).find((chat: { name: string }) => chat.name === "Liderança");
  await post(manager, leadership.id, "Orçamento revisado na planilha.");

  await win.shell.execute(`localStorage.setItem("token", arguments[0]); localStorage.setItem("user", arguments[1]); location.assign(arguments[2]);`, [
    owner.token,
    JSON.stringify(owner.user),
    `/c/${DEMO}`,
  ]);
  await badgeLogged("●");

  // the window hears of each new direct message on its own, through the person's channel in the company
  const company = (await api(owner, "GET", `/enterprise/${DEMO}/uuid`)).body.enterprise.id as number;
  await win.shell.waitFor(async () => {
    const channel = `private-enterprise.${company}.user.${owner.user.id}`;
    const answer = await fetch(`${base()}/api/__test/push/subscribers?channel=${encodeURIComponent(channel)}`);
    return ((await answer.json()) as { socket_ids: string[] }).socket_ids.length > 0;
  }, "the person's channel in the company", 60_000);
  const direct = (await api(member, "POST", "/chats/direct", { user_id: owner.user.id })).body.data;
  for (const text of ["um", "dois", "três"]) await post(member, direct.id, text);
  await badgeLogged("3");

  // the dot, then the direct count as each message came (the page may see two at once), never the dot again
  const [dot, ...counts] = loggedBadges();
  expect(dot).toBe('"●"');
  expect(counts.at(-1)).toBe('"3"');
  const numbers = counts.map((label) => Number(JSON.parse(label!)));
  expect(numbers).toEqual([...numbers].sort((a, b) => a - b));
  expect(new Set(numbers).size).toBe(numbers.length);
});
