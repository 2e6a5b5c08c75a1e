import { AxiosError, type AxiosResponse } from "axios";
import { describe, expect, it } from "vitest";
import type { Enterprise } from "../../companies";
import { decideHomeLanding, minimumStayMs, type HomeLandingSources } from "./home-landing";

const A = "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa";
const B = "bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb";
const C = "cccccccc-cccc-4ccc-8ccc-cccccccccccc";
const company = (id: number, uuid: string, extra: Partial<Enterprise> = {}): Enterprise => ({ id, uuid, name: `Co ${id}`, ...extra });

interface Scenario {
  deepLink?: string | null;
  signedIn?: boolean;
  userId?: number | null;
  stored?: string | null;
  byUuid?: Record<string, Enterprise | null | "fail" | "refused" | "offline">;
  last?: Awaited<ReturnType<HomeLandingSources["getLastEnterprise"]>> | "throw";
  list?: Enterprise[] | "fail" | "refused" | "offline";
  kept?: Enterprise;
}

/** The service's answer to a call made with a session it has ended. */
const refused = () => answered(401);
const answered = (status: number) => new AxiosError(`status ${status}`, "ERR_BAD_REQUEST", undefined, undefined, { status } as AxiosResponse);
/** A call that got no answer: offline, or the service unreachable. */
const unanswered = () => new AxiosError("Network Error", "ERR_NETWORK");

function run(scenario: Scenario) {
  const calls: string[] = [];
  const sources: HomeLandingSources = {
    takePendingDeepLink: async () => {
      calls.push("deep-link");
      return scenario.deepLink ?? null;
    },
    signedIn: scenario.signedIn ?? true,
    userId: scenario.userId === undefined ? 7 : scenario.userId,
    storedCompanyUuid: () => scenario.stored ?? null,
    forgetStoredCompany: () => calls.push("forget-stored"),
    storeCompany: (chosen) => calls.push(`store ${chosen.uuid}`),
    keptCompany: () => scenario.kept ?? null,
    getEnterpriseByUuid: async (uuid) => {
      calls.push(`by-uuid ${uuid}`);
      const answer = scenario.byUuid?.[uuid];
      if (answer === "fail") throw answered(403);
      if (answer === "refused") throw refused();
      if (answer === "offline") throw unanswered();
      return answer ?? null;
    },
    getLastEnterprise: async () => {
      calls.push("last");
      if (scenario.last === "throw") throw new Error("boom");
      return scenario.last ?? { uuid: null, id: null };
    },
    listUserEnterprises: async () => {
      calls.push("list");
      if (scenario.list === "fail") throw answered(500);
      if (scenario.list === "refused") throw refused();
      if (scenario.list === "offline") throw unanswered();
      return scenario.list ?? [];
    },
    waitMinimum: async () => {
      calls.push("wait");
    },
    left: () => false,
  };
  return decideHomeLanding(sources).then((landing) => ({ landing, calls }));
}

describe("HomeLoadScreen's landing", () => {
  it.each<[string, Scenario, unknown, string[]]>([
    ["a pending deep link wins", { deepLink: "/c/x/notes" }, { kind: "move", to: "/c/x/notes", announce: false }, ["deep-link"]],
    ["signed out goes to sign-in", { signedIn: false }, { kind: "move", to: "/login", announce: false }, ["deep-link"]],
    [
      "the tab's stored company when it still opens",
      { stored: A, byUuid: { [A]: company(1, A) } },
      { kind: "move", to: `/c/${A}`, announce: true },
      ["deep-link", `by-uuid ${A}`, "wait"],
    ],
    [
      "a refused stored company is forgotten and the last one is used",
      { stored: A, byUuid: { [A]: "fail", [B]: company(2, B) }, last: { uuid: B, id: null } },
      { kind: "move", to: `/c/${B}`, announce: true },
      ["deep-link", `by-uuid ${A}`, "forget-stored", "last", `by-uuid ${B}`, `store ${B}`, "wait"],
    ],
    [
      "an answer without the stored company goes on without forgetting it",
      { stored: A, byUuid: { [A]: null }, list: [company(3, C)] },
      { kind: "move", to: `/c/${C}`, announce: true },
      ["deep-link", `by-uuid ${A}`, "last", "list", `store ${C}`, "wait"],
    ],
    [
      "an accepted invitation lands on its company with a trailing slash",
      { last: { uuid: null, id: null, invite_accepted: true, invited_enterprise: company(4, B) } },
      { kind: "move", to: `/c/${B}/`, announce: false, toast: "invite-accepted" },
      ["deep-link", "last"],
    ],
    [
      "a last company by id is looked up in the user's companies, fetched once",
      { last: { uuid: null, id: 9 }, list: [company(8, A), company(9, B)] },
      { kind: "move", to: `/c/${B}`, announce: true },
      ["deep-link", "last", "list", `store ${B}`, "wait"],
    ],
    [
      "without a last company the default one is taken",
      { list: [company(8, A), company(9, B, { default: true })] },
      { kind: "move", to: `/c/${B}`, announce: true },
      ["deep-link", "last", "list", `store ${B}`, "wait"],
    ],
    [
      "a last company that fails falls back to the first of the list",
      { last: { uuid: C, id: null }, byUuid: { [C]: "fail" }, list: [company(8, A)] },
      { kind: "move", to: `/c/${A}`, announce: true },
      ["deep-link", "last", `by-uuid ${C}`, "list", `store ${A}`, "wait"],
    ],
    ["no company at all goes to onboarding", { list: [] }, { kind: "move", to: "/onboarding", announce: true }, ["deep-link", "last", "list", "wait"]],
    [
      "a user without an id never asks for the company list",
      { userId: null, last: { uuid: null, id: 3 } },
      { kind: "move", to: "/onboarding", announce: true },
      ["deep-link", "last", "wait"],
    ],
    ["an unexpected error ends the session", { last: "throw" }, { kind: "logout" }, ["deep-link", "last"]],
    [
      "offline, the company kept from the last window opens and the tab's one is not forgotten",
      { stored: A, byUuid: { [A]: "offline" }, list: "offline", kept: company(1, A) },
      { kind: "move", to: `/c/${A}`, announce: true },
      ["deep-link", `by-uuid ${A}`, "last", "list", `store ${A}`, "wait"],
    ],
    ["offline with no company kept, onboarding as before", { list: "offline" }, { kind: "move", to: "/onboarding", announce: true }, ["deep-link", "last", "list", "wait"]],
    [
      "a service that answers with an error is no reason to open the kept company",
      { list: "fail", kept: company(1, A) },
      { kind: "move", to: "/onboarding", announce: true },
      ["deep-link", "last", "list", "wait"],
    ],
  ])("%s", async (_name, scenario, expected, order) => {
    const { landing, calls } = await run(scenario);
    expect(landing).toEqual(expected);
    expect(calls).toEqual(order);
  });

  it.each<[string, Scenario, string[]]>([
    ["the stored company", { stored: A, byUuid: { [A]: "refused" } }, ["deep-link", `by-uuid ${A}`]],
    ["the list of companies", { list: "refused" }, ["deep-link", "last", "list"]],
  ])("stays put when the service ends the session while asking for %s", async (_name, scenario, order) => {
    // The session's own end leads to sign-in; onboarding or a sign-out of its own would race it.
    const { landing, calls } = await run(scenario);
    expect(landing).toEqual({ kind: "left" });
    expect(calls).toEqual(order);
  });

  it("stops as soon as the screen has been left", async () => {
    let left = false;
    const landing = await decideHomeLanding({
      takePendingDeepLink: async () => null,
      signedIn: true,
      userId: 1,
      storedCompanyUuid: () => A,
      forgetStoredCompany: () => undefined,
      storeCompany: () => undefined,
      keptCompany: () => null,
      getEnterpriseByUuid: async () => {
        left = true;
        return company(1, A);
      },
      getLastEnterprise: async () => ({ uuid: null, id: null }),
      listUserEnterprises: async () => [],
      waitMinimum: async () => undefined,
      left: () => left,
    });
    expect(landing).toEqual({ kind: "left" });
  });

  it.each([
    ["3000", 3000],
    ["abc", 0],
    ["-5", 0],
    ["Infinity", 0],
    [null, 0],
  ])("debugLoadingMs=%s is a minimum of %i ms", (value, expected) => {
    expect(minimumStayMs(value)).toBe(expected);
  });
});
