// The kanban board inside the real shell window under Xvfb: the board opens,
// a card dragged with the mouse moves, and the stand-in records the move.
import fs from "node:fs";
import { expect, test } from "@playwright/test";
import { shellLogTail, useShellWindow } from "../desktop-bridge/shell-harness.js";
import { boardPath, environmentOf, PRODUCT, requests, resetStandIn, serviceColumns, signIn } from "./board-kit";

const win = useShellWindow();

interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

const boxOf = (css: string, index = 0) =>
  win.shell.execute<Box | null>(
    `const el = document.querySelectorAll(arguments[0])[arguments[1]];
     if (!el) return null;
     const r = el.getBoundingClientRect();
     return { x: r.x, y: r.y, width: r.width, height: r.height };`,
    [css, index],
  );

test("the board opens in the shell window, a dragged card moves and the stand-in records it", async ({}, info) => {
  await resetStandIn();
  const session = await signIn();
  const environment = await environmentOf(session.token, PRODUCT);
  const columns = await serviceColumns(session.token, environment.id);
  const source = columns.find((c) => c.titles.length >= 1)!;
  const target = columns.find((c) => c.id !== source.id)!;

  await win.shell.execute(
    `localStorage.setItem("token", arguments[0]); localStorage.setItem("user", arguments[1]); location.assign(arguments[2]);`,
    [session.token, JSON.stringify(session.user), boardPath(environment.uuid)],
  );
  const tileCss = (name: string) => `[data-slot="board-column"][aria-label="${name}"] [data-slot="card-tile"]`;
  await win.shell.waitFor(() => boxOf(tileCss(source.name)), "the board's tiles", 60_000).catch(async (error: unknown) => {
    await win.shell.screenshot(15_000).then((png) => fs.writeFileSync(info.outputPath("board-in-shell-waiting.png"), png), () => undefined);
    const probe = await win.shell.executeAsync<string>(
      `const done = arguments[arguments.length - 1];
       fetch("http://127.0.0.1:8787/api/environment/" + arguments[0] + "/board?per_page=8", { headers: { Authorization: "Bearer " + localStorage.getItem("token"), "X-Enterprise-Id": arguments[1] } })
         .then((r) => done("online=" + navigator.onLine + " status=" + r.status), (e) => done("online=" + navigator.onLine + " failed " + e));`,
      [environment.id, "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b"],
    );
    // how the document came to be (a reload of the address left shows here) and what the shell logged
    const loaded = await win.shell
      .execute<string>(`return performance.getEntriesByType("navigation").map((e) => e.name + " (" + e.type + ")").join(" ")`)
      .catch((failure: unknown) => String(failure));
    throw new Error(`${String(error)} at ${await win.shell.url()} (${probe}), the document loaded as ${loaded}; the shell's log:\n${shellLogTail(win.home)}`);
  });
  const moved = source.titles[0]!;
  const from = (await boxOf(tileCss(source.name)))!;
  const to = (await boxOf(`[data-slot="board-column"][aria-label="${target.name}"] [data-slot="column-header"]`))!;
  const start = { x: from.x + from.width / 2, y: from.y + Math.min(20, from.height / 2) };
  const end = { x: to.x + to.width / 2, y: to.y + to.height + 30 };
  const path = Array.from({ length: 16 }, (_, i) => ({ x: start.x + 6 + ((end.x - start.x - 6) * (i + 1)) / 16, y: start.y + 6 + ((end.y - start.y - 6) * (i + 1)) / 16 }));
  await win.shell.drag(start, [{ x: start.x + 6, y: start.y + 6 }, ...path, { x: end.x + 1, y: end.y }]);

  const recorded = await win.shell.waitFor(async () => (await requests("/api/card/order")).find((r) => r.status === 200), "the move at the stand-in", 30_000);
  expect(recorded.body).toMatchObject({ pipeline_id: target.id, to_position: 0 });
  await win.shell.waitFor(
    () => win.shell.execute<boolean>(`return [...document.querySelectorAll(arguments[0])].some((el) => el.textContent.includes(arguments[1]))`, [tileCss(target.name), moved]),
    "the tile in its new column",
  );
  fs.writeFileSync(info.outputPath("board-in-shell.png"), await win.shell.screenshot());
  const after = (await serviceColumns(session.token, environment.id)).find((c) => c.id === target.id)!;
  expect(after.titles[0]).toBe(moved);
});
