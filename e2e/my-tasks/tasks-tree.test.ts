// The tasks tree in the sidebar in Chromium against the stand-in: its counts
// are the stand-in's (public = all − private), and a row rewrites the list's address.
import { expect as baseExpect, test } from "@playwright/test";
import { callAs, DEMO_COMPANY, demoCompanyHeader, standInBase, useDemoSession, type DemoSession } from "../support/demo-session.js";

const LIST = `/c/${DEMO_COMPANY}/my-tasks/list`;
test.setTimeout(90_000);
const expect = baseExpect.configure({ timeout: 20_000 });

test.beforeEach(async () => {
  expect((await fetch(`${standInBase()}/api/__test/reset`, { method: "POST" })).status).toBe(200);
});

async function openCount(session: DemoSession, extra: string): Promise<number> {
  const me = (await callAs(session, "GET", "/auth/me")).body as { user?: { id: number }; id?: number };
  const company = (await callAs(session, "GET", `/enterprise/${DEMO_COMPANY}/uuid`, { headers: demoCompanyHeader })).body as { enterprise?: { id: number }; id?: number };
  const query = `user_id=${me.user?.id ?? me.id}&enterprise_id=${company.enterprise?.id ?? company.id}&search=&order=asc&column=priority&completed=not_conclusion&filter_by=all${extra}`;
  const answer = await callAs(session, "GET", `/card/inbox-subtask?${query}`, { headers: demoCompanyHeader });
  expect(answer.status).toBe(200);
  return answer.body.not_completed_count as number;
}

test("the tree counts the stand-in's open tasks, public ones as all minus private, and its rows rewrite the address", async ({ page, context }, info) => {
  const member = await useDemoSession(context, "member@demo.vorn.test");
  const tree = page.locator('[data-slot="tasks-tree"]');
  const count = (row: string) => tree.locator(`[data-row="${row}"] [data-slot="tasks-tree-count"]`);
  // the demo has tasks due at set hours of today: one falling due between the test's reads and the
  // page's changes the counts, so the reads and the page's load are taken again together
  await expect(async () => {
    const all = await openCount(member, "");
    const privateCount = await openCount(member, "&private_tasks=private");
    const overdue = await openCount(member, "&expired=yes");
    baseExpect(privateCount).toBeGreaterThan(0);
    await page.goto(`${LIST}?upcoming=no`);
    await expect(count("all")).toHaveText(String(all));
    await expect(count("private")).toHaveText(String(privateCount));
    await expect(count("public")).toHaveText(String(all - privateCount));
    await expect(count("onTime")).toHaveText(String(all - overdue));
  }).toPass({ timeout: 80_000 });
  await expect(tree.locator('[data-row="noDue"]')).toHaveAttribute("data-active", "true");
  await page.screenshot({ path: info.outputPath("tasks-tree.png") });

  await tree.getByRole("button", { name: /Tarefas atrasadas/ }).click();
  await expect(page).toHaveURL(/expired=yes/);
  expect(new URL(page.url()).searchParams.has("upcoming")).toBe(false);
  await expect(tree.locator('[data-row="overdue"]')).toHaveAttribute("data-active", "true");
});
