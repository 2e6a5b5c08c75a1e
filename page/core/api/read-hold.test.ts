import { http, HttpResponse } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../ui/toast", () => ({ toast: { error: vi.fn() } }));

import { createApiClient } from "./client";
import { holdReadsUntil, READ_HOLD_MAX_MS, readHoldFor } from "./read-hold";

const BASE = "http://api.test/api";
const reached: string[] = [];
const server = setupServer(
  http.all(`${BASE}/*`, ({ request }) => {
    const url = new URL(request.url);
    reached.push(`${request.method} ${url.pathname.replace("/api", "")}`);
    const status = Number(url.searchParams.get("status") ?? 200);
    return status === 200 ? HttpResponse.json({ ok: true }) : HttpResponse.json({ message: "refused" }, { status });
  }),
);

beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterAll(() => server.close());
beforeEach(() => {
  reached.length = 0;
});

// each test ends its hold, so the next starts with none
let endHold: () => void = () => undefined;
afterEach(() => {
  endHold();
  vi.useRealTimers();
});

function hold(): { release: () => void; fail: () => void } {
  let release!: () => void;
  let fail!: () => void;
  holdReadsUntil(
    new Promise<void>((resolve, reject) => {
      release = resolve;
      fail = () => reject(new Error("the first screen failed"));
    }),
  );
  endHold = release;
  return { release, fail };
}

/** Lets every request asked for so far reach the stand-in, and its answer come back. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 20));

describe("reads asked for while a first screen draws", () => {
  it("wait for its frame, then go out in the order they were asked for", async () => {
    const client = createApiClient(BASE);
    const { release } = hold();
    const answers = [client.get("/notifications"), client.get("/chats"), client.get("/folder")];
    await settle();
    expect(reached).toEqual([]);

    release();
    await Promise.all(answers);
    expect(reached).toEqual(["GET /notifications", "GET /chats", "GET /folder"]);

    await client.get("/user-theme");
    expect(reached.at(-1)).toBe("GET /user-theme");
  });

  it.each([
    ["a read the first frame draws", (client: ReturnType<typeof createApiClient>) => client.get("/environment/7/board", { firstScreen: true }), "GET /environment/7/board"],
    ["a write", (client: ReturnType<typeof createApiClient>) => client.post("/presence/heartbeat", {}), "POST /presence/heartbeat"],
  ])("never hold %s", async (_, ask, seen) => {
    const client = createApiClient(BASE);
    hold();
    const held = client.get("/notifications");
    await ask(client);
    expect(reached).toEqual([seen]);
    endHold();
    await held;
  });

  it("go out when the first screen fails", async () => {
    const client = createApiClient(BASE);
    const { fail } = hold();
    const answer = client.get("/chats");
    fail();
    await expect(answer).resolves.toMatchObject({ status: 200 });
    expect(reached).toEqual(["GET /chats"]);
  });

  it("fail as they would have, once sent", async () => {
    const client = createApiClient(BASE);
    const { release } = hold();
    const answer = client.get("/notifications", { params: { status: 500 } });
    release();
    await expect(answer).rejects.toMatchObject({ response: { status: 500 } });
  });
});

describe("the hold", () => {
  it("ends by itself when the first screen never paints", async () => {
    vi.useFakeTimers();
    holdReadsUntil(new Promise<void>(() => undefined));
    const held = readHoldFor("get", undefined);
    expect(held).not.toBeNull();
    let ended = false;
    void held!.then(() => (ended = true));
    await vi.advanceTimersByTimeAsync(READ_HOLD_MAX_MS - 1);
    expect(ended).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(ended).toBe(true);
    expect(readHoldFor("get", undefined)).toBeNull();
  });

  it("holds nothing once its frame has painted", async () => {
    const { release } = hold();
    const held = readHoldFor("get", undefined);
    expect(held).not.toBeNull();
    release();
    await held;
    expect(readHoldFor("get", undefined)).toBeNull();
  });
});
